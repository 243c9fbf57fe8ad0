// The demonstration: H walks the level's stored solution through the main
// loop's own frames and never counts as the player's play.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "board/board.h"
#include "data/paths.h"
#include "data/progress.h"
#include "data/solutions.h"
#include "data/step_bests.h"
#include "draw/draw.h"
#include "draw/sound_bank.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "play/demo.h"
#include "play/undo.h"
#include "screens/controls.h"
#include "screens/saving.h"
#include "support/play_fixture.h"

namespace {

constexpr int maxDemoFrames = 60000;

int mugsOnBoard() {
  int n = 0;
  for (int v : board.baseLayer) n += v == codeMug;
  return n;
}

bool sameBoard(const Board& a, const Board& b) {
  return std::memcmp(a.baseLayer, b.baseLayer, sizeof a.baseLayer) == 0 &&
         std::memcmp(a.objectLayer, b.objectLayer, sizeof a.objectLayer) == 0 && a.playerX == b.playerX &&
         a.playerY == b.playerY;
}

class Demonstration : public PlayLoop {
 protected:
  // Level n as the player's current one, with a saved game to keep.
  void playLevel(int n) {
    game.currentLevel = game.unlockedLevel = game.campaignLevel = n;
    progress.bestMugs[n] = 1;
    progress.bestMugs[1] = 3;
    progress.starTaken[1] = 1;
    progress.playSeconds = 4321;
    saveProgress();
    saved = progress;
    for (const char* name : files) before[name] = media.read(name);
    game.levelLoaded = false;
    ASSERT_TRUE(frames(1));
    start = board;
  }

  void pressH() {
    I_SetKey(ALLEGRO_KEY_H, true);
    ASSERT_TRUE(frames(1));
    I_SetKey(ALLEGRO_KEY_H, false);
  }

  void expectProgressKept() {
    EXPECT_EQ(std::memcmp(&progress, &saved, sizeof saved), 0) << "best mugs, stars or play time changed";
    EXPECT_EQ(game.unlockedLevel, game.currentLevel);
    EXPECT_EQ(game.campaignLevel, game.currentLevel);
    for (const char* name : files) EXPECT_EQ(media.read(name), before[name]) << name;
  }

  static constexpr const char* files[] = {"data.txt", "dataB.txt", "dataC.txt"};
  std::map<std::string, std::string> before;
  Progress saved{};
  Board start{};
};

class ShippedDemo : public Demonstration, public ::testing::WithParamInterface<int> {};

// Beams, traps with waits, sliders and jump pads, each walked to the door.
TEST_P(ShippedDemo, WalksTheStoredSolutionToTheDoorAndLeavesEverythingAsItWas) {
  const int n = GetParam();
  platform.drawing = false;
  playLevel(n);
  ASSERT_FALSE(solutionOf(n).empty());
  const int mugs = mugsOnBoard();
  pressH();
  ASSERT_TRUE(demo.running);
  // Its frames never wait for input, which would not come: not even while
  // the walk stands still for the traps or between two steps.
  long waits = platform.waits;
  int frame = 0, mostFade = 0, mostMugs = 0;
  bool died = false;
  for (; demo.running && frame < maxDemoFrames; ++frame) {
    ASSERT_TRUE(frames(1));
    mostFade = std::max(mostFade, run.fadeCounter);
    mostMugs = std::max(mostMugs, run.attemptMugs);
    died = died || run.restartFade;
  }
  ASSERT_FALSE(demo.running) << "still walking after " << frame << " frames, move " << demo.walk.next;
  EXPECT_EQ(platform.waits, waits) << "the loop waited for input during the demonstration";
  EXPECT_EQ(demo.walk.state, WalkState::done) << demo.walk.fault << " at move " << demo.walk.next;
  EXPECT_FALSE(died);
  EXPECT_EQ(mostMugs, mugs) << "every mug taken on the way";
  EXPECT_GT(mostFade, 80) << "the level-end fade ran to its end";
  EXPECT_EQ(timesPlayed(sfxLevelEnd), 1);
  EXPECT_GT(frame, 82 * static_cast<int>(solutionOf(n).size()) / 2) << "walked at the game's pace";

  ASSERT_TRUE(frames(1));
  EXPECT_TRUE(sameBoard(board, start)) << "the level starts again after its door\n" << boardToText(true);
  EXPECT_EQ(run.attemptMugs, 0);
  EXPECT_EQ(run.steps, 0) << "the demonstration's steps counted";
  EXPECT_EQ(fewestSteps(n), 0) << "the demonstration's steps recorded";
  EXPECT_EQ(game.currentLevel, n);
  expectProgressKept();
  stopGame();  // quitting saves what there is: the same bytes
  for (const char* name : files) EXPECT_EQ(media.read(name), before[name]) << name << " after quitting";
  startGame();
}

std::string levelName(const ::testing::TestParamInfo<int>& param) { return "level" + std::to_string(param.param); }

// 11: three sliders; 18: traps with waits and a slider; 23: traps with four
// waits; 27: a beam, jump pads and a slider; 43: three beams.
INSTANTIATE_TEST_SUITE_P(demo, ShippedDemo, ::testing::Values(11, 18, 23, 27, 43), levelName);

// Whatever stops the demonstration stops it in its own frame and gives the
// player the level as it starts; the press does nothing more until let go.
TEST_F(Demonstration, AnyKeyOrClickStopsItAndReloadsTheLevelWithoutActingItself) {
  enum class Then { quits, walks, demonstrates, nothing };
  struct Case {
    const char* name;
    int key;  // 0: the primary mouse button
    Then secondPress;
  } cases[] = {
      {"Escape", ALLEGRO_KEY_ESCAPE, Then::quits},
      {"an arrow", ALLEGRO_KEY_RIGHT, Then::walks},
      {"Space", ALLEGRO_KEY_SPACE, Then::nothing},
      {"H again", ALLEGRO_KEY_H, Then::demonstrates},
      {"a click", 0, Then::nothing},
  };
  platform.drawing = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    I_ReleaseAllKeys();
    input = InputSnapshot{};  // what the last case's last poll left
    platform.mouse = ALLEGRO_MOUSE_STATE{};
    platform.mouse.x = 500;
    platform.mouse.y = 400;
    playLevel(1);
    I_SetKey(ALLEGRO_KEY_H, true);
    ASSERT_TRUE(frames(20)) << "H held on does not stop what it started";
    ASSERT_TRUE(demo.running);
    I_SetKey(ALLEGRO_KEY_H, false);
    // Mid-way: past the first mug and the box, in the middle of a step.
    while (demo.running && (demo.walk.next < 6 || run.stepProgress != 40)) ASSERT_TRUE(frames(1));
    ASSERT_TRUE(demo.running);
    ASSERT_FALSE(sameBoard(board, start));
    ASSERT_GT(run.attemptMugs, 0);
    auto press = [&](bool down) {
      if (c.key)
        I_SetKey(c.key, down);
      else
        platform.mouse.buttons = down ? 1 : 0;
    };
    press(true);
    ASSERT_TRUE(frames(1));
    EXPECT_FALSE(demo.running);
    EXPECT_TRUE(sameBoard(board, start)) << boardToText(true);
    EXPECT_EQ(run.stepProgress, 0);
    EXPECT_FALSE(run.carry.active);
    EXPECT_EQ(run.attemptMugs, 0);
    EXPECT_TRUE(frames(150)) << "held on, the press ended the game";
    EXPECT_FALSE(demo.running) << "held on, the press started another demonstration";
    EXPECT_TRUE(sameBoard(board, start)) << "held on, the press acted in play\n" << boardToText(true);
    press(false);
    ASSERT_TRUE(frames(1));
    // Let go and pressed again, it is the player's key once more.
    press(true);
    bool running = frames(2);
    EXPECT_EQ(running, c.secondPress != Then::quits);
    EXPECT_EQ(demo.running, c.secondPress == Then::demonstrates);
    EXPECT_EQ(board.playerX != start.playerX, c.secondPress == Then::walks || c.secondPress == Then::demonstrates);
    press(false);
    expectProgressKept();
    if (!running) {
      endLevelRun(playedLevel);
      beginLevelRun(playedLevel);
    }
    demo = Demo{};
  }
}

// The demonstration's steps are not the player's: the top bar shows the
// player's while the keeper walks by itself; the level loaded again after it
// puts the keeper at the start, with no steps, as a restart does.
TEST_F(Demonstration, ShowsThePlayersStepsWhileItWalksAndNoneOnceTheKeeperIsBackAtTheStart) {
  platform.drawing = false;
  playLevel(1);
  const std::string& moves = solutionOf(1);
  ASSERT_GE(moves.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    int key = moves[i] == 'R' ? ALLEGRO_KEY_RIGHT : moves[i] == 'L' ? ALLEGRO_KEY_LEFT
              : moves[i] == 'U' ? ALLEGRO_KEY_UP : ALLEGRO_KEY_DOWN;
    I_SetKey(key, true);
    for (int f = 0; f < 3 && run.stepProgress == 0; ++f) ASSERT_TRUE(frames(1));
    I_SetKey(key, false);
    for (int f = 0; f < 500 && run.stepProgress > 0; ++f) ASSERT_TRUE(frames(1));
  }
  ASSERT_TRUE(frames(1));
  ASSERT_EQ(run.steps, 2);
  pressH();
  ASSERT_TRUE(demo.running);
  while (demo.running && demo.walk.next < 5) ASSERT_TRUE(frames(1));
  ASSERT_TRUE(demo.running);
  EXPECT_EQ(topBarSteps, 2) << "the demonstration's steps shown as the player's";
  I_SetKey(ALLEGRO_KEY_SPACE, true);
  ASSERT_TRUE(frames(1));
  I_SetKey(ALLEGRO_KEY_SPACE, false);
  ASSERT_FALSE(demo.running);
  ASSERT_TRUE(frames(1));
  EXPECT_TRUE(sameBoard(board, start)) << boardToText(true);
  EXPECT_EQ(run.steps, 0);
  EXPECT_EQ(topBarSteps, 0);
  EXPECT_EQ(fewestSteps(1), 0);
}

// The clock is held in each frame of a demonstration; the frame a press
// stops it in may come late, and its time is the demonstration's, not play.
TEST_F(Demonstration, TheFrameThatStopsItCountsNoPlay) {
  platform.drawing = false;
  playLevel(1);
  pressH();
  ASSERT_TRUE(demo.running);
  // Within a frame its rests move the clock on after the hold: a few ms.
  const double phase = I_GetTime() - run.secondClock;
  ASSERT_TRUE(frames(30));
  ASSERT_TRUE(demo.running);
  EXPECT_NEAR(I_GetTime() - run.secondClock, phase, 0.02);
  platform.clockNow += 0.2;  // a slow frame, short of a stall the clock lets go
  I_SetKey(ALLEGRO_KEY_RIGHT, true);
  ASSERT_TRUE(frames(1));
  I_SetKey(ALLEGRO_KEY_RIGHT, false);
  ASSERT_FALSE(demo.running);
  EXPECT_NEAR(I_GetTime() - run.secondClock, phase, 0.02) << "the stopping frame's time was counted as play";
  demo = Demo{};
}

// A solution that stops short of the door, or a move that cannot be made,
// ends the demonstration with the level loaded afresh.
TEST_F(Demonstration, MovesThatEndShortOfTheDoorEndIt) {
  struct Case {
    const char* moves;
    int mostFrames;
  } cases[] = {
      {"RD", 3 * 82},  // two steps on level 1's open floor
      {"L", 6},        // into the wall
      {".", 800},      // a wait: the trap phase changes every 0.75 s
  };
  platform.drawing = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.moves);
    playLevel(1);
    solutionTable.moves[1] = c.moves;
    pressH();
    int frame = 0;
    for (; demo.running && frame <= c.mostFrames; ++frame) ASSERT_TRUE(frames(1));
    EXPECT_FALSE(demo.running);
    ASSERT_TRUE(frames(1));
    EXPECT_TRUE(sameBoard(board, start)) << boardToText(true);
    expectProgressKept();
  }
}

TEST_F(Demonstration, HDoesNothingWithoutASolutionOrWhileTheLevelEnds) {
  playLevel(1);
  // A step under way when H comes: without a solution it goes on.
  solutionTable.moves[1].clear();
  I_SetKey(ALLEGRO_KEY_RIGHT, true);
  ASSERT_TRUE(frames(1));
  I_SetKey(ALLEGRO_KEY_RIGHT, false);
  ASSERT_GT(run.stepProgress, 0);
  int step = run.stepProgress;
  pressH();
  EXPECT_FALSE(demo.running);
  EXPECT_EQ(run.stepProgress, step + 1);

  // The player in the open door: H must not take the result away.
  readSolutions(gamePaths.solutions.c_str());
  standOn(picture({{{11, 3}, '@'}, {{12, 3}, '8'}}));
  I_SetKey(ALLEGRO_KEY_RIGHT, true);
  while (run.fadeCounter == 0) ASSERT_TRUE(frames(1));
  I_ReleaseAllKeys();
  pressH();
  EXPECT_FALSE(demo.running);
  EXPECT_TRUE(game.levelLoaded);
  EXPECT_EQ(run.fadeCounter, 2);
}

// The steps taken back are the player's: a demonstration adds none, and Z
// stops it without taking one back; pressed again, Z takes back the
// player's last step as it was before the demonstration.
TEST_F(Demonstration, NeitherUsesNorTouchesTheStepsToTakeBack) {
  platform.drawing = false;
  playLevel(1);
  Board afterFirst{};
  for (int key : {ALLEGRO_KEY_RIGHT, ALLEGRO_KEY_DOWN}) {  // level 1's solution begins so
    I_SetKey(key, true);
    while (run.stepProgress == 0) ASSERT_TRUE(frames(1));
    I_SetKey(key, false);
    while (run.stepProgress > 0) ASSERT_TRUE(frames(1));
    if (key == ALLEGRO_KEY_RIGHT) afterFirst = board;
  }
  ASSERT_EQ(stepsInHistory(), 2);
  pressH();
  while (demo.running && demo.walk.next < 6) ASSERT_TRUE(frames(1));
  ASSERT_TRUE(demo.running);
  EXPECT_EQ(stepsInHistory(), 2);
  I_SetKey(ALLEGRO_KEY_Z, true);
  ASSERT_TRUE(frames(10));
  EXPECT_FALSE(demo.running);
  EXPECT_EQ(stepsTakenBack(), 0) << "the press that stopped the demonstration took a step back";
  EXPECT_TRUE(sameBoard(board, start));
  I_SetKey(ALLEGRO_KEY_Z, false);
  ASSERT_TRUE(frames(1));
  I_SetKey(ALLEGRO_KEY_Z, true);
  ASSERT_TRUE(frames(1));
  I_SetKey(ALLEGRO_KEY_Z, false);
  EXPECT_EQ(stepsTakenBack(), 1);
  EXPECT_EQ(stepsInHistory(), 1);
  EXPECT_TRUE(sameBoard(board, afterFirst)) << boardToText(true);
}

TEST_F(Demonstration, TheTopBarSaysItIsADemonstration) {
  platform.showFrames = false;  // the back buffer keeps the frame to be read
  playLevel(1);
  auto bannerPixels = [] {
    DrawnPixels pixels;
    int red = 0;
    for (int x = 562; x < 654; ++x)
      for (int y = 5; y < 24; ++y) red += pixels.at(x, y) == "233,33,33";
    return red;
  };
  EXPECT_EQ(bannerPixels(), 0);
  pressH();
  ASSERT_TRUE(frames(100));
  EXPECT_GT(bannerPixels(), 40);
  I_SetKey(ALLEGRO_KEY_SPACE, true);
  ASSERT_TRUE(frames(1));
  EXPECT_EQ(bannerPixels(), 0);
}

// The file is data a player can edit: what is no move is dropped, only the
// start of a file too large is read, a missing one gives no demonstrations.
TEST(Solutions, ReadLineByLevelKeepingOnlyMoves) {
  ScratchMedia media;
  struct Case {
    const char* name;
    std::string bytes;
    std::string level1, level2, level50;
  } cases[] = {
      {"plain", "RDL\nU.D\n", "RDL", "U.D", ""},
      {"CR LF and no last LF", "RD\r\nLU", "RD", "LU", ""},
      {"bytes that are no move", std::string("R x\xff\0" "d D\t.\n\nU", 13), "RD.", "", ""},
      {"an empty first line", "\nRR\n", "", "RR", ""},
      {"more than 50 lines", std::string(49, '\n') + "L\nR\n", "", "", "L"},
      {"too large: its start", std::string(solutionsFileCap + 1, 'R'), std::string(solutionsFileCap, 'R'), "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    media.write("solutions.txt", c.bytes);
    readSolutions(media.path("solutions.txt").c_str());
    EXPECT_EQ(solutionOf(1), c.level1);
    EXPECT_EQ(solutionOf(2), c.level2);
    EXPECT_EQ(solutionOf(50), c.level50);
    EXPECT_EQ(solutionOf(0), "");
    EXPECT_EQ(solutionOf(51), "");
  }
  readSolutions(media.path("missing.txt").c_str());
  EXPECT_EQ(solutionOf(1), "");
}

}  // namespace
