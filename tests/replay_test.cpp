// Plays every shipped level's stored solution through the main loop's own
// frames, headless, with the driven clock: the level must end through its
// door with every mug and no death, and end the same when its steps are
// taken back and walked again or when it is played on the game clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <set>
#include <string>

#include "board/board.h"
#include "data/progress.h"
#include "data/solutions.h"
#include "level_check.h"
#include "level_source.h"
#include "platform/platform.h"
#include "screens/screens.h"
#include "support/replay.h"
#include "support/test_env.h"

namespace {

class ShippedLevel : public ::testing::TestWithParam<int> {};

// The fast wall clock's pace: the 23 minutes of play of the 50 levels
// (result screens counted) take under a minute and a half of the machine's
// time, besides starting the game and drawing.
constexpr double fastWall = 20.0;

// One walk on the driven clock, whose end the other two ways of playing
// the solution must reach exactly: with every step taken back and walked
// again (the driven clock moves in exact grains, so that a timed rule
// decides alike whenever the same span has passed), and on the game clock
// against the wall.
TEST_P(ShippedLevel, SolutionEndsThroughTheDoorWithEveryMugTakingStepsBackOrOnTheGameClockAlike) {
  const int n = GetParam();
  LevelSource level;
  std::string moves;
  ASSERT_TRUE(readShippedLevel(n, level, moves));
  if (moves.empty()) GTEST_SKIP() << "level " << n << " has no stored solution yet";

  auto started = std::chrono::steady_clock::now();
  WalkEnd driven = walkSolution(n, moves, useDrivenClock);
  EXPECT_TRUE(driven.walked) << "level " << n;
  if (driven.walked) {
    int mugs = mugsOnBoard(level);
    EXPECT_TRUE(driven.onDoor) << "level " << n << " ends off its door";
    EXPECT_EQ(driven.mugs, mugs) << "level " << n;
    EXPECT_EQ(driven.bestMugs, mugs) << "level " << n << ": the result screen's record";
    // The figure the result screen gives as the shortest way known: the
    // source's moves less its waits, as the game read them and as it counted them.
    int steps = static_cast<int>(moves.size() - std::count(moves.begin(), moves.end(), waitMove));
    EXPECT_EQ(solutionSteps(n), steps) << "level " << n << ": the shipped solutions";
    EXPECT_EQ(driven.bestSteps, steps) << "level " << n << ": the steps counted walking it";
    EXPECT_GE(driven.points, starThreshold[n]) << "level " << n << ": the star is not won";
  }
  auto walkedAt = std::chrono::steady_clock::now();

  {
    SCOPED_TRACE("every step taken back and walked again");
    WalkEnd undone = walkSolution(n, moves, useDrivenClock, true);
    EXPECT_TRUE(undone.walked) << "level " << n;
    EXPECT_EQ(undone.digest, driven.digest) << "level " << n;
    EXPECT_EQ(undone.bestMugs, driven.bestMugs) << "level " << n;
    EXPECT_EQ(undone.bestSteps, driven.bestSteps) << "level " << n << ": a step taken back still counted";
    EXPECT_EQ(undone.star, driven.star) << "level " << n;
    EXPECT_GT(undone.stepsTakenBack, 0) << "level " << n;
  }
  {
    SCOPED_TRACE("on the game clock");
    expectSameEnd(n, walkSolution(n, moves, [] { useGameClock(fastWall); }), driven);
  }
  auto ms = [](auto from, auto to) {
    return static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count());
  };
  std::printf("level %02d: %ld frames, walked in %lld ms, all three ways in %lld ms\n", n, driven.frames,
              ms(started, walkedAt), ms(started, std::chrono::steady_clock::now()));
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
