// The demonstration: H walks the level's stored solution through the main
// loop's own frames and never counts as the player's play.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <string>
#include <thread>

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
#include "play/solution_walk.h"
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

  // What the frames of a demonstration showed, up to its end.
  struct Walked {
    int frames = 0, mostFade = 0, mostMugs = 0;
    bool died = false, otherSteps = false;
  };
  Walked walkToTheEnd() {
    Walked w;
    for (; demo.running && w.frames < maxDemoFrames && frames(1); ++w.frames) {
      w.mostFade = std::max(w.mostFade, run.fadeCounter);
      w.mostMugs = std::max(w.mostMugs, run.attemptMugs);
      w.died = w.died || run.restartFade;
      w.otherSteps = w.otherSteps || (demo.running && topBarSteps != demo.heldSteps);
    }
    return w;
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
  const Walked w = walkToTheEnd();
  ASSERT_FALSE(demo.running) << "still walking after " << w.frames << " frames, move " << demo.walk.next;
  EXPECT_EQ(platform.waits, waits) << "the loop waited for input during the demonstration";
  EXPECT_EQ(demo.walk.state, WalkState::done) << demo.walk.fault << " at move " << demo.walk.next;
  EXPECT_FALSE(w.died);
  EXPECT_EQ(w.mostMugs, mugs) << "every mug taken on the way";
  EXPECT_GT(w.mostFade, 80) << "the level-end fade ran to its end";
  EXPECT_EQ(timesPlayed(sfxLevelEnd), 1);
  EXPECT_GT(w.frames, 82 * static_cast<int>(solutionOf(n).size()) / 2) << "walked at the game's pace";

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
  // A step under way when H comes: it goes on, and the search waits for rest.
  solutionTable.moves[1].clear();
  I_SetKey(ALLEGRO_KEY_RIGHT, true);
  ASSERT_TRUE(frames(1));
  I_SetKey(ALLEGRO_KEY_RIGHT, false);
  ASSERT_GT(run.stepProgress, 0);
  int step = run.stepProgress;
  pressH();
  EXPECT_FALSE(demo.running);
  EXPECT_EQ(run.stepProgress, step + 1);
  EXPECT_TRUE(hintSearching());
  stopHintSearch();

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

// The player's own position, as H from here must give it back.
struct PlayerPosition {
  Board board;
  int steps, mugs, history;
};

class FromHere : public Demonstration {
 protected:
  // The first moves of the stored solution pressed as the player presses.
  void walkFirst(int n, size_t moves) { walkMoves(solutionOf(n).substr(0, moves)); }

  void walkMoves(const std::string& moves) {
    SolutionWalk walk;
    startWalk(walk, moves, played);
    for (int f = 0; f < maxDemoFrames && !walkOver(walk); ++f) {
      int key = walkKey(walk, played);
      I_ReleaseAllKeys();
      if (key) I_SetKey(key, true);
      ASSERT_TRUE(frames(1));
    }
    I_ReleaseAllKeys();
    ASSERT_EQ(walk.state, WalkState::done) << walk.fault;
    ASSERT_TRUE(frames(1));
  }

  PlayerPosition here() const { return {board, run.steps, run.attemptMugs, stepsInHistory()}; }

  void expectBackAt(const PlayerPosition& p) {
    EXPECT_TRUE(sameBoard(board, p.board)) << boardToText(true);
    EXPECT_EQ(run.steps, p.steps);
    EXPECT_EQ(run.attemptMugs, p.mugs);
    EXPECT_EQ(stepsInHistory(), p.history);
    EXPECT_EQ(stepsTakenBack(), 0);
    EXPECT_EQ(run.stepProgress, 0);
    EXPECT_FALSE(run.restartFade);
  }

  // The search runs on its own thread in real time; the frames go on meanwhile.
  void framesWhileSearching() {
    for (int i = 0; i < 200000 && hintSearching(); ++i) {
      ASSERT_TRUE(frames(1));
      if (hintSearching()) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_FALSE(hintSearching()) << "the search never answered";
  }
};

class ShippedFromHere : public FromHere, public ::testing::WithParamInterface<int> {};

// 1: a box and mugs on open floor; 18: traps, whose cycle the walk must meet
// as the search played it, though the frames went on while it thought.
TEST_P(ShippedFromHere, WalksAFoundWayToTheDoorAndGivesThePositionBack) {
  const int n = GetParam();
  platform.drawing = false;
  playLevel(n);
  walkFirst(n, solutionOf(n).size() / 3);
  saved = progress;  // the player's own seconds of play
  const PlayerPosition left = here();
  ASSERT_GT(left.steps, 0);
  const int mugs = left.mugs + mugsOnBoard();
  pressH();
  EXPECT_TRUE(hintSearching()) << "no sign of thinking in the frame of the press";
  EXPECT_FALSE(demo.running);
  framesWhileSearching();
  ASSERT_TRUE(demo.running);
  ASSERT_TRUE(demo.fromHere);
  EXPECT_TRUE(sameBoard(board, left.board)) << "the walk does not start where the player stood";
  const Walked w = walkToTheEnd();
  ASSERT_FALSE(demo.running);
  EXPECT_EQ(demo.walk.state, WalkState::done) << demo.walk.fault << " at move " << demo.walk.next;
  EXPECT_FALSE(w.died);
  EXPECT_FALSE(w.otherSteps) << "the walk's steps shown as the player's";
  EXPECT_EQ(w.mostMugs, mugs) << "every mug taken on the way";
  EXPECT_GE(w.mostFade, fadeLength) << "the walk reached the door";
  ASSERT_TRUE(frames(1));
  expectBackAt(left);
  EXPECT_EQ(topBarSteps, left.steps);
  EXPECT_EQ(fewestSteps(n), 0) << "the demonstration's steps recorded";
  expectProgressKept();
  // The player's own steps go on from there, and Z takes back the last of them.
  I_SetKey(ALLEGRO_KEY_Z, true);
  ASSERT_TRUE(frames(1));
  I_SetKey(ALLEGRO_KEY_Z, false);
  EXPECT_EQ(stepsInHistory(), left.history - 1);
}

INSTANTIATE_TEST_SUITE_P(demo, ShippedFromHere, ::testing::Values(1, 18), levelName);

// A key, a click or the window closing while it thinks: the search stops,
// its thread is gone, and the position is as it was.
TEST_F(FromHere, AKeyClickOrQuitDuringTheSearchStopsIt) {
  struct Case {
    const char* name;
    void (*press)(bool down);
    bool quits;
  } cases[] = {
      {"an arrow", [](bool down) { I_SetKey(ALLEGRO_KEY_RIGHT, down); }, false},
      {"Escape", [](bool down) { I_SetKey(ALLEGRO_KEY_ESCAPE, down); }, false},
      {"a click", [](bool down) { platform.mouse.buttons = down ? 1 : 0; }, false},
      {"the window's close", [](bool down) { if (down) platform.injectedEvents.push_back(ALLEGRO_EVENT_DISPLAY_CLOSE); },
       true},
  };
  platform.showFrames = false;  // the back buffer keeps the frame to be read
  auto signPixels = [] {
    DrawnPixels pixels;
    int yellow = 0;
    for (int x = 300; x < 724; ++x)
      for (int y = 36; y < 64; ++y) yellow += pixels.at(x, y) == "222,222,22";
    return yellow;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform.drawing = false;
    playLevel(1);
    walkFirst(1, 3);
    const PlayerPosition left = here();
    platform.drawing = true;
    ASSERT_TRUE(frames(1));
    EXPECT_EQ(signPixels(), 0);
    pressH();
    ASSERT_TRUE(hintSearching());
    EXPECT_GT(signPixels(), 40) << "no thinking sign";
    c.press(true);
    bool running = frames(1);
    c.press(false);
    EXPECT_EQ(running, !c.quits);
    if (c.quits) {
      endLevelRun(playedLevel);
      EXPECT_FALSE(hintSearching()) << "the search outlived the game";
      beginLevelRun(playedLevel);
      continue;
    }
    EXPECT_FALSE(hintSearching());
    EXPECT_FALSE(demo.running);
    expectBackAt(left);
    platform.drawing = false;
    ASSERT_TRUE(frames(200));
    platform.drawing = true;
    ASSERT_TRUE(frames(1));
    EXPECT_FALSE(demo.running) << "the answer of a stopped search was walked";
    EXPECT_EQ(signPixels(), 0);
    expectBackAt(left);  // and the press did nothing more
  }
}

// The walk's steps are not the player's: the top bar shows the player's while
// the keeper walks by itself, and a key that stops it midway gives back the
// keeper where the player left it, with the player's count.
TEST_F(FromHere, ShowsThePlayersStepsWhileItWalksAndGivesThemBackWhenStopped) {
  platform.drawing = false;
  playLevel(1);
  walkFirst(1, 2);
  const PlayerPosition left = here();
  ASSERT_EQ(left.steps, 2);
  pressH();
  framesWhileSearching();
  ASSERT_TRUE(demo.running);
  while (demo.running && demo.walk.next < 5) ASSERT_TRUE(frames(1));
  ASSERT_TRUE(demo.running);
  EXPECT_FALSE(sameBoard(board, left.board));
  EXPECT_EQ(topBarSteps, 2) << "the demonstration's steps shown as the player's";
  I_SetKey(ALLEGRO_KEY_SPACE, true);
  ASSERT_TRUE(frames(1));
  I_SetKey(ALLEGRO_KEY_SPACE, false);
  ASSERT_FALSE(demo.running);
  ASSERT_TRUE(frames(1));
  expectBackAt(left);
  EXPECT_EQ(topBarSteps, 2);
  EXPECT_EQ(fewestSteps(1), 0);
}

// The steps taken back are the player's: the walk adds none, and Z stops it
// without taking one back; pressed again, Z takes back the player's last step.
TEST_F(FromHere, NeitherUsesNorTouchesTheStepsToTakeBack) {
  platform.drawing = false;
  playLevel(1);
  walkFirst(1, 1);
  const Board afterFirst = board;
  walkMoves(solutionOf(1).substr(1, 1));
  ASSERT_EQ(stepsInHistory(), 2);
  const Board afterSecond = board;
  pressH();
  framesWhileSearching();
  while (demo.running && demo.walk.next < 6) ASSERT_TRUE(frames(1));
  ASSERT_TRUE(demo.running);
  EXPECT_EQ(stepsInHistory(), 2);
  I_SetKey(ALLEGRO_KEY_Z, true);
  ASSERT_TRUE(frames(10));
  EXPECT_FALSE(demo.running);
  EXPECT_EQ(stepsTakenBack(), 0) << "the press that stopped the demonstration took a step back";
  EXPECT_TRUE(sameBoard(board, afterSecond)) << boardToText(true);
  I_SetKey(ALLEGRO_KEY_Z, false);
  ASSERT_TRUE(frames(1));
  I_SetKey(ALLEGRO_KEY_Z, true);
  ASSERT_TRUE(frames(1));
  I_SetKey(ALLEGRO_KEY_Z, false);
  EXPECT_EQ(stepsTakenBack(), 1);
  EXPECT_EQ(stepsInHistory(), 1);
  EXPECT_TRUE(sameBoard(board, afterFirst)) << boardToText(true);
}

// No way from here: a note over the board for a few seconds or until a key,
// which then acts as ever; nothing else changes.
TEST_F(FromHere, NoWaySaysSoAndChangesNothing) {
  platform.drawing = false;
  standOn(picture({{homeCell, '@'}, {{6, 3}, '.'}, {{8, 3}, 'm'}}));
  run.steps = 1;
  const PlayerPosition left = here();
  for (bool byKey : {false, true}) {
    SCOPED_TRACE(byKey ? "a key" : "time");
    pressH();
    framesWhileSearching();
    EXPECT_FALSE(demo.running);
    EXPECT_GT(demo.noteUntil, 0) << "no note";
    expectBackAt(left);
    if (byKey) {
      I_SetKey(ALLEGRO_KEY_RIGHT, true);
      ASSERT_TRUE(frames(1));
      I_SetKey(ALLEGRO_KEY_RIGHT, false);
      EXPECT_EQ(demo.noteUntil, 0);
      EXPECT_GT(run.stepProgress, 0) << "the key did not also step";
    } else {
      const double shown = I_GetTime();
      for (int f = 0; f < 20000 && demo.noteUntil > 0; ++f) ASSERT_TRUE(frames(1));
      EXPECT_EQ(demo.noteUntil, 0);
      EXPECT_NEAR(I_GetTime() - shown, 3.0, 0.1);
      expectBackAt(left);
    }
  }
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
