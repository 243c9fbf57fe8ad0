// Plays every shipped level's stored solution through the main loop's own
// frames, headless, with the driven clock: the level must end through its
// door with every mug and no death.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <set>
#include <string>

#include "board/board.h"
#include "data/progress.h"
#include "level_check.h"
#include "level_source.h"
#include "platform/platform.h"
#include "screens/screens.h"
#include "support/replay.h"
#include "support/test_env.h"

namespace {

class ShippedLevel : public ::testing::TestWithParam<int> {};

TEST_P(ShippedLevel, SolutionEndsThroughTheDoorWithEveryMug) {
  const int n = GetParam();
  LevelSource level;
  std::string moves;
  ASSERT_TRUE(readShippedLevel(n, level, moves));
  if (moves.empty()) GTEST_SKIP() << "level " << n << " has no stored solution yet";

  auto started = std::chrono::steady_clock::now();
  ScratchMedia media;
  startGame();
  platform.drawing = false;
  Replay replay(n, moves);
  ::testing::AssertionResult walked = replay.walk();
  EXPECT_TRUE(walked) << "level " << n;
  if (walked) {
    EXPECT_TRUE(replay.finish()) << "level " << n;
  }
  EXPECT_FALSE(replay.died()) << "level " << n;
  if (replay.finished()) {
    int mugs = mugsOnBoard(level);
    // cellOf never reaches column 0 or row 0; the cell the player stands in
    // at rest is its centre cell.
    EXPECT_TRUE(isOpenDoor(baseAt(centreCellOf(board.playerX, board.playerY)))) << "level " << n << " ends off its door";
    EXPECT_EQ(replay.mugs(), mugs) << "level " << n;
    EXPECT_EQ(progress.bestMugs[n], mugs) << "level " << n << ": the result screen's record";
    EXPECT_GE(pointsTarget(board, mugs), starThreshold[n]) << "level " << n << ": the star is not won";
  }
  stopGame();
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
  std::printf("level %02d: %ld frames, %lld ms\n", n, replay.frames(), static_cast<long long>(ms.count()));
}

// The walk with every step taken back and walked again ends as the plain
// walk does. The driven clock moves in exact grains, so that a timed rule
// decides alike whenever the same span has passed.
TEST_P(ShippedLevel, EveryStepTakenBackAndWalkedAgainEndsAsThePlainWalk) {
  const int n = GetParam();
  LevelSource level;
  std::string moves;
  ASSERT_TRUE(readShippedLevel(n, level, moves));
  if (moves.empty()) GTEST_SKIP() << "level " << n << " has no stored solution yet";

  std::string ends[2];
  int best[2] = {-1, -1}, stars[2] = {-1, -1}, takenBack = 0;
  for (int k = 0; k < 2; ++k) {
    ScratchMedia media;
    startGame();
    platform.drawing = false;
    platform.clockGrain = gameClockGrain;
    Replay replay(n, moves);
    replay.load();
    if (k == 1) replay.takeEachStepBack();
    ::testing::AssertionResult walked = replay.walk();
    EXPECT_TRUE(walked) << "level " << n << (k ? " taking steps back" : "");
    if (walked) {
      EXPECT_TRUE(replay.finish()) << "level " << n;
    }
    ends[k] = replay.digest();
    best[k] = progress.bestMugs[n];
    stars[k] = progress.starTaken[n];
    if (k == 1) takenBack = replay.stepsTakenBack();
    stopGame();
  }
  EXPECT_EQ(ends[1], ends[0]) << "level " << n;
  EXPECT_EQ(best[1], best[0]) << "level " << n;
  EXPECT_EQ(stars[1], stars[0]) << "level " << n;
  EXPECT_GT(takenBack, 0) << "level " << n;
}

INSTANTIATE_TEST_SUITE_P(replay, ShippedLevel, ::testing::ValuesIn(walkedLevels()), levelName);

// The sanitizer build walks only these: together they must still use every
// rule, and emitters and jump pads facing every way.
TEST(LevelsUsingEveryRule, UseEveryRuleEmitterAndPad) {
  std::set<std::string> rules;
  std::set<int> codes;
  for (int n : levelsUsingEveryRule()) {
    LevelSource level;
    std::string moves;
    ASSERT_TRUE(readShippedLevel(n, level, moves));
    for (const std::string& rule : mechanicsOf(level)) rules.insert(rule);
    for (const auto& row : level.codes) codes.insert(row.begin(), row.end());
  }
  for (int i = 0; i < mechanicCount; ++i) EXPECT_EQ(rules.count(mechanicNames[i]), 1u) << mechanicNames[i];
  for (int code : {codeEmitterRight, codeEmitterDown, codeEmitterLeft, codeEmitterUp, codePadRight, codePadLeft,
                   codePadUp, codePadDown})
    EXPECT_EQ(codes.count(code), 1u) << "code " << code;
}

}  // namespace
