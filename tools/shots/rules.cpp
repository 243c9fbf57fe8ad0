// Pictures of the rules at work: a slider in motion, beams crossing, the
// death sequence half-way and a jump at its height.
#include <gtest/gtest.h>

#include <allegro5/allegro.h>

#include <string>

#include "board/board.h"
#include "board/level_run.h"
#include "data/progress.h"
#include "draw/draw.h"
#include "draw/rule_pictures.h"
#include "platform/display.h"
#include "platform/platform.h"
#include "play/game.h"
#include "play/main_loop.h"
#include "support/board_text.h"
#include "support/test_env.h"
#include "shots.h"

namespace {

class RuleShots : public ::testing::Test {
 protected:
  void SetUp() override {
    startGame();
    platform.showFrames = false;  // the back buffer keeps the last frame drawn
    game.currentLevel = 30;
  }
  void TearDown() override {
    I_ReleaseAllKeys();
    stopGame();
  }

  // The board of the picture as the loaded level, and the level's first frame.
  void play(const std::string& picture) {
    setBoardFromText(picture);
    game.levelLoaded = true;
    initLevelRun(run, I_GetTime());
    platform.clockNow += 0.01;
    runFrame(playedLevel);
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) runFrame(playedLevel);
  }

  static void save(const std::string& name) { EXPECT_TRUE(saveBackBuffer("rules-" + name)); }

  ScratchMedia media;
  LevelRun& run = playedLevel.run;
};

TEST_F(RuleShots, SliderInMotion) {
  play(R"(
      #############
      #...........#
      #..~........#
      #...........#
      #..@s...b...#
      #...........#
      #...........#
      #...........#
      #...........#
      #############)");
  I_SetKey(ALLEGRO_KEY_RIGHT, true);
  frames(1);
  I_SetKey(ALLEGRO_KEY_RIGHT, false);
  frames(150);
  ASSERT_TRUE(run.slide.active);
  save("slider");
}

TEST_F(RuleShots, BeamsCrossing) {
  play(R"(
      ######F######
      #...........#
      #...........#
      E.....m.....#
      #...........#
      #.@.........#
      #.....b.....G
      #...........#
      #...........#
      #######H#####)");
  frames(60);
  save("beams");
}

// The death and jump sequences run their frames inside one frame of the main
// loop; their pictures are drawn here the same way up to the frame shown.
TEST_F(RuleShots, DeathHalfWay) {
  play(R"(
      #############
      #...........#
      #...........#
      #...........#
      #...........#
      #...@o......#
      #...........#
      #...........#
      #...........#
      #############)");
  board.playerX = cellOrigin(5, 5).x;
  drawPlayScene(board);
  for (int i = 0; i <= 41; ++i) drawDeathFrame(i, Death{board.playerX, board.playerY, codePit, objNone, 11, walkRow(Dir::right)});
  save("death");
}

TEST_F(RuleShots, JumpAtItsHeight) {
  play(R"(
      #############
      #...........#
      #...........#
      #...........#
      #...........#
      #...........#
      #....~.m....#
      #...........#
      #...........#
      #############)");
  setBase({4, 6}, codePadRight);
  board.playerX = cellOrigin(4, 6).x + 82;
  board.playerY = cellOrigin(4, 6).y;
  drawPlayScene(board);
  drawJumpFrame(board, 0, 41);
  save("jump");
}

}  // namespace
