// Jump pads: where they throw the player, and when they wait.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "board/board.h"
#include "board/rules.h"
#include "draw/sound_bank.h"
#include "platform/platform.h"
#include "play/board_events.h"
#include "support/board_text.h"
#include "support/rule_board.h"

namespace {

class JumpPadRules : public RuleTest {};

TEST_F(JumpPadRules, JumpPadThrowsThePlayerTwoCellsOverAnything) {
  const std::string picture = rows({
      "#############",
      "#####m#######",
      "#####o#######",
      "###mo.ro.####",
      "#####~#######",
      "#####.#######",
  });
  struct Case {
    int pad;
    Cell landing;
    int poseRow;
  } cases[] = {
      {codePadRight, {7, 4}, 0},
      {codePadLeft, {3, 4}, 83},
      {codePadUp, {5, 2}, 166},
      {codePadDown, {5, 6}, 249},
  };
  for (const Case& c : cases) {
    setBoardFromText(picture);
    setBase({5, 4}, c.pad);
    placePlayer({5, 4});
    std::string before = boardToText(false);
    platform.samplesPlayed.clear();
    long flips = platform.flips;
    double t0 = platform.clockNow;
    LevelRun& run = playedLevel.run;
    run = stepping(0, Dir::none);
    run.poseRow = 999;
    runJump(playedLevel);
    SCOPED_TRACE(c.pad);
    Point landing = cellOrigin(c.landing.col, c.landing.row);
    Point start = cellOrigin(5, 4);
    double flight = platform.clockNow - t0;
    EXPECT_EQ(board.playerX, landing.x);
    EXPECT_EQ(board.playerY, landing.y);
    EXPECT_EQ(run.poseRow, c.poseRow);
    // The flight is seen pixel by pixel, slow enough for the eye to follow
    // and over before the player waits on it.
    EXPECT_EQ(platform.flips - flips, std::abs(landing.x - start.x) + std::abs(landing.y - start.y));
    EXPECT_GT(flight, 0.3);
    EXPECT_LT(flight, 1.0);
    ASSERT_EQ(platform.samplesPlayed.size(), 1u);
    EXPECT_EQ(platform.samplesPlayed[0].sample, sfxJump);
    EXPECT_FLOAT_EQ(platform.samplesPlayed[0].gain, 1.2f);
    EXPECT_LT(platform.samplesPlayed[0].time - t0, flight / 10) << "heard late in the flight";
    EXPECT_EQ(boardToText(false), before) << "the jump changes nothing on the board";
  }
}

TEST_F(JumpPadRules, JumpPadWaitsForALandingCellWithNothingOnIt) {
  struct Case {
    const char* row;
    int stepProgress;
    bool jumps;
  } cases[] = {
      {"#r.b#", 0, false},  // a thing
      {"#r.-#", 0, false},  // a beam mark
      {"#r.|#", 0, false},
      {"#r.m#", 3, false},  // in the middle of a step the pad does nothing
      {"#r.##", 0, true},   // a wall is not tested: the player lands on it
      {"#r.m#", 0, true},
      {"#r.~#", 0, true},
      {"#lo", 0, false},    // two cells left of column 1 is outside the arrays
  };
  for (const Case& c : cases) {
    setBoardFromText(rows({c.row}));
    placePlayer({1, 1});
    long flips = platform.flips;
    LevelRun& run = playedLevel.run;
    run = stepping(c.stepProgress, Dir::none);
    run.poseRow = 999;
    runJump(playedLevel);
    EXPECT_EQ(board.playerX == cellOrigin(3, 1).x, c.jumps) << c.row;
    EXPECT_EQ(platform.flips > flips, c.jumps) << c.row;
    EXPECT_EQ(run.poseRow, c.jumps ? 0 : 999) << c.row;
  }
}

TEST_F(JumpPadRules, LandingOnAMugLeavesItThere) {
  setBoardFromText(rows({"#r.m.#"}));
  placePlayer({1, 1});
  LevelRun& run = playedLevel.run;
  run = stepping(0, Dir::none);
  runJump(playedLevel);
  for (int frame = 0; frame < 3; ++frame) runCollecting(board, 0, Dir::none);
  EXPECT_EQ(baseAt({3, 1}), codeMug);
  EXPECT_EQ(count(sfxPickUp), 0);
  // Walking off it: the pick-up sound at pixel 30, from the centre cell,
  // and the mug stays.
  HeardAt heard = walk({3, 1}, Dir::right, [](int p) { runCollecting(board, p, Dir::right); });
  EXPECT_EQ(heard.count(sfxPickUp), 1u);
  EXPECT_EQ(heard.find(sfxPickUp)->second, 30);
  EXPECT_EQ(baseAt({3, 1}), codeMug);
}

}  // namespace
