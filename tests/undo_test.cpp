// Steps taken back: what a step changed comes back as it was when the step
// began, a death included; Z and Backspace act only at rest; a restart or a
// new level forgets the steps.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "board/board.h"
#include "board/rules.h"
#include "data/progress.h"
#include "draw/draw.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "data/settings.h"
#include "play/demo.h"
#include "play/stuck_watch.h"
#include "play/undo.h"
#include "screens/controls.h"
#include "support/dead_ends.h"
#include "support/play_fixture.h"
#include "support/state_digest.h"

namespace {

constexpr int maxSettleFrames = 5000;

class Undo : public PlayLoop {
 public:
  // The cases' own steps reach these through the fixture.
  using PlayLoop::frames;
  using PlayLoop::run;

  void SetUp() override {
    PlayLoop::SetUp();
    platform.drawing = false;
  }

  // The board of the picture loaded as the current level, as the main loop
  // loads it (the door reported), and at rest.
  void loadBoard(const std::string& text) {
    standOn(text);
    storeBoardAsLevel(game.currentLevel);
    game.levelLoaded = false;
    clearHistory();  // the last case's steps, on the same level
    ASSERT_TRUE(frames(1));
    ASSERT_EQ(stepsInHistory(), 0);
  }

  // The key held until a step starts, then let go.
  void startStep(int key) {
    I_SetKey(key, true);
    for (int i = 0; i < 3 && run.stepProgress == 0; ++i) ASSERT_TRUE(frames(1));
    I_SetKey(key, false);
    ASSERT_GT(run.stepProgress, 0) << "no step started";
  }

  // Frames until nothing moves: no step, no slider, no jump to come.
  void settle() {
    for (int i = 0; i < maxSettleFrames && (run.stepProgress > 0 || run.slide.active || jumpDue(board, 0)); ++i)
      ASSERT_TRUE(frames(1));
    ASSERT_EQ(run.stepProgress, 0);
  }

  void step(int key) {
    startStep(key);
    settle();
  }

  // Down for one frame and up for one, as a quick press.
  void press(int key) {
    I_SetKey(key, true);
    ASSERT_TRUE(frames(1));
    I_SetKey(key, false);
    ASSERT_TRUE(frames(1));
  }

  // Idle frames until pred holds; false after maxSettleFrames.
  bool idleUntil(const std::function<bool()>& pred) {
    for (int i = 0; i < maxSettleFrames; ++i) {
      if (pred()) return true;
      if (!frames(1)) return false;
    }
    return pred();
  }
};

Cell right(Cell c, int n = 1) { return stepCell(c, Dir::right, n); }

// Between frames, with the key about to be held, the state is the one the
// step begins from; taking the step back must give exactly that again.
TEST_F(Undo, TakingAStepBackGivesBackEverythingTheStepChanged) {
  const Cell h = homeCell, below{h.col, h.row + 1};
  struct Case {
    const char* name;
    std::string board;
    int key;
    bool whileSliding;  // the step is taken while a slider pushed just before still slides
  } cases[] = {
      {"a walk", picture({{h, '@'}, {right(h), '.'}}), ALLEGRO_KEY_RIGHT, false},
      {"a box pushed", picture({{h, '@'}, {right(h), 'b'}, {right(h, 2), '.'}}), ALLEGRO_KEY_RIGHT, false},
      {"a mug", picture({{h, '@'}, {right(h), 'm'}}), ALLEGRO_KEY_RIGHT, false},
      {"the exit key, the door opening",
       picture({{h, '@'}, {right(h), 'k'}, {{h.col, h.row - 1}, 'C'}}), ALLEGRO_KEY_RIGHT, false},
      {"the cage key", picture({{h, '@'}, {right(h), 'g'}, {below, 'B'}}), ALLEGRO_KEY_RIGHT, false},
      {"a slider pushed", picture({{h, '@'}, {right(h), 's'}, {right(h, 2), '.'}, {right(h, 3), '.'}}),
       ALLEGRO_KEY_RIGHT, false},
      {"a step while a slider slides",
       picture({{h, '@'}, {right(h), 's'}, {right(h, 2), '.'}, {right(h, 3), '.'}, {right(h, 4), '.'},
                {right(h, 5), '.'}, {right(h, 6), '.'}, {{h.col + 1, h.row + 1}, '.'}}),
       ALLEGRO_KEY_DOWN, true},
      {"a jump pad", picture({{h, '@'}, {right(h), 'r'}, {right(h, 2), '.'}, {right(h, 3), '.'}}),
       ALLEGRO_KEY_RIGHT, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    loadBoard(c.board);
    if (c.whileSliding) {
      startStep(ALLEGRO_KEY_RIGHT);
      while (run.stepProgress > 0) ASSERT_TRUE(frames(1));
      ASSERT_TRUE(run.slide.active);
    }
    int kept = stepsInHistory();
    std::string before = stateDigest(run);
    step(c.key);
    ASSERT_EQ(stepsInHistory(), kept + 1);
    EXPECT_NE(stateDigest(run), before);
    ASSERT_TRUE(takeBackStep(playedLevel));
    EXPECT_EQ(stateDigest(run), before);
    EXPECT_EQ(stepsInHistory(), kept);
    if (c.whileSliding) {
      // Given back mid-slide, the slider goes on to where it stopped the first time.
      settle();
      EXPECT_EQ(objectAt(right(homeCell, 6)), objSlider) << boardToText();
    }
  }
}

// The trap cycle, the water and the beams are where they were when the step
// began: in the same phase and as far into it, so the next change comes as
// long after the step taken back as it came after the step began.
TEST_F(Undo, TimedRulesComeBackInThePhaseTheStepBeganIn) {
  const Cell h = homeCell;
  struct Case {
    const char* name;
    std::string board;
    std::function<double(const LevelRun&)> phase;
  } cases[] = {
      {"traps", picture({{h, '@'}, {right(h), '.'}, {right(h, 2), 't'}}),
       [](const LevelRun& r) { return double(r.traps.phase); }},
      {"water", picture({{h, '@'}, {right(h), '.'}, {right(h, 2), '~'}}),
       [](const LevelRun& r) { return double(r.water.phase); }},
      {"beams", picture({{h, '@'}, {right(h), '.'}, {{0, h.row + 1}, 'E'}, {{1, h.row + 1}, '.'}}),
       [](const LevelRun& r) { return double(r.beams.phase); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    loadBoard(c.board);
    // Just after a change, so that the step's first frame changes nothing.
    double phase = c.phase(run);
    ASSERT_TRUE(idleUntil([&] { return c.phase(run) != phase; }));
    std::string before = stateDigest(run);
    double began = I_GetTime();
    phase = c.phase(run);
    startStep(ALLEGRO_KEY_RIGHT);
    ASSERT_TRUE(idleUntil([&] { return c.phase(run) != phase; }));
    double firstChange = I_GetTime() - began;
    // On past a few changes, and for the traps until the trap has turned.
    int changes = 0;
    double last = c.phase(run);
    ASSERT_TRUE(idleUntil([&] {
      if (c.phase(run) != last) ++changes, last = c.phase(run);
      return changes >= 3;
    }));
    ASSERT_TRUE(takeBackStep(playedLevel));
    EXPECT_EQ(stateDigest(run), before);
    began = I_GetTime();
    ASSERT_TRUE(idleUntil([&] { return c.phase(run) != phase; }));
    // Frames at rest are shorter than in a step: the change is seen within one.
    EXPECT_NEAR(I_GetTime() - began, firstChange, 0.006);
  }
}

// A death by each hazard, taken back by Z in the restart fade or after the
// level has loaded again: the keeper stands where it stood before the
// fatal step, and the fade and the reload are called off.
TEST_F(Undo, ADeathIsTakenBackInTheFadeOrAfterTheReload) {
  const Cell h = homeCell, ahead = right(h, 2);
  struct Case {
    const char* name;
    std::string board;
    int fatalKey;
  } cases[] = {
      {"a pit", picture({{h, '@'}, {right(h), '.'}, {ahead, 'o'}}), ALLEGRO_KEY_RIGHT},
      {"water", picture({{h, '@'}, {right(h), '.'}, {ahead, '~'}}), ALLEGRO_KEY_RIGHT},
      {"a trap", picture({{h, '@'}, {right(h), '.'}, {ahead, 'T'}}), ALLEGRO_KEY_RIGHT},
      {"a beam", picture({{h, '@'}, {right(h), '.'}, {{0, h.row + 1}, 'E'}, {{1, h.row + 1}, '.'},
                          {{2, h.row + 1}, '.'}, {{3, h.row + 1}, '.'}, {{4, h.row + 1}, '.'},
                          {{5, h.row + 1}, '.'}, {{6, h.row + 1}, '.'}}),
       ALLEGRO_KEY_DOWN},
  };
  for (bool afterReload : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (afterReload ? ", after the reload" : ", in the fade"));
      loadBoard(c.board);
      // A trap stays deadly from phase 4 to phase 8: far beyond this test.
      run.traps.phase = 4;
      run.traps.clock = I_GetTime();
      step(ALLEGRO_KEY_RIGHT);
      // A frame at rest, as the frame that takes the death back is.
      ASSERT_TRUE(frames(1));
      std::string before = stateDigest(run, false);
      step(c.fatalKey);
      ASSERT_TRUE(run.restartFade) << "no death";
      ASSERT_EQ(stepsInHistory(), 2);
      if (afterReload) {
        ASSERT_TRUE(idleUntil([&] { return !run.restartFade; }));
        ASSERT_EQ(board.playerX, cellOrigin(h.col, h.row).x) << "the level loaded again";
        ASSERT_EQ(stepsInHistory(), 2) << "a death keeps the steps";
      } else {
        ASSERT_TRUE(frames(10));
      }
      press(ALLEGRO_KEY_Z);
      EXPECT_EQ(stateDigest(run, false), before);
      EXPECT_FALSE(run.restartFade);
      EXPECT_EQ(run.fadeCounter, 0);
      ASSERT_TRUE(frames(60));
      EXPECT_TRUE(game.levelLoaded) << "the reload was not called off";
      EXPECT_EQ(stateDigest(run, false), before);
      EXPECT_EQ(stepsTakenBack(), 1);
    }
  }
}

// The count is the length of the way from the level's start to where the
// keeper stands: a step taken back comes off it, a death taken back gives
// back the count before the fatal step, a restart starts it at 0, and a
// jump pad's throw is part of the step onto the pad.
TEST_F(Undo, TheStepCountIsTheWayFromTheStartToWhereTheKeeperStands) {
  const Cell h = homeCell;
  const std::string corridor = picture({{h, '@'}, {right(h), '.'}, {right(h, 2), '.'}, {right(h, 3), '.'}});
  struct Case {
    const char* name;
    std::string board;
    std::function<void(Undo&)> act;
    int steps;
  } cases[] = {
      {"three steps", corridor,
       [](Undo& t) {
         for (int i = 0; i < 3; ++i) t.step(ALLEGRO_KEY_RIGHT);
       },
       3},
      {"a step there and back", corridor,
       [](Undo& t) {
         t.step(ALLEGRO_KEY_RIGHT);
         t.step(ALLEGRO_KEY_LEFT);
       },
       2},
      {"three steps, two taken back", corridor,
       [](Undo& t) {
         for (int i = 0; i < 3; ++i) t.step(ALLEGRO_KEY_RIGHT);
         t.press(ALLEGRO_KEY_Z);
         t.press(ALLEGRO_KEY_BACKSPACE);
       },
       1},
      {"a box pushed", picture({{h, '@'}, {right(h), 'b'}, {right(h, 2), '.'}}),
       [](Undo& t) { t.step(ALLEGRO_KEY_RIGHT); }, 1},
      {"a jump pad's throw", picture({{h, '@'}, {right(h), 'r'}, {right(h, 2), '.'}, {right(h, 3), '.'}}),
       [](Undo& t) {
         t.step(ALLEGRO_KEY_RIGHT);
         ASSERT_EQ(board.playerX, cellOrigin(homeCell.col + 3, homeCell.row).x) << "not thrown";
       },
       1},
      {"a death, after the reload", picture({{h, '@'}, {right(h), '.'}, {right(h, 2), 'o'}}),
       [](Undo& t) {
         t.step(ALLEGRO_KEY_RIGHT);
         t.step(ALLEGRO_KEY_RIGHT);
         ASSERT_TRUE(t.run.restartFade);
         ASSERT_TRUE(t.idleUntil([&] { return !t.run.restartFade; }));
         ASSERT_EQ(t.run.steps, 0) << "the level loaded again";
       },
       0},
      {"a death taken back", picture({{h, '@'}, {right(h), '.'}, {right(h, 2), 'o'}}),
       [](Undo& t) {
         t.step(ALLEGRO_KEY_RIGHT);
         t.step(ALLEGRO_KEY_RIGHT);
         ASSERT_TRUE(t.idleUntil([&] { return !t.run.restartFade; }));
         t.press(ALLEGRO_KEY_Z);
       },
       1},
      {"a restart", corridor,
       [](Undo& t) {
         t.step(ALLEGRO_KEY_RIGHT);
         t.step(ALLEGRO_KEY_RIGHT);
         t.press(ALLEGRO_KEY_R);
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    loadBoard(c.board);
    ASSERT_EQ(run.steps, 0);
    c.act(*this);
    ASSERT_TRUE(frames(1));
    EXPECT_EQ(run.steps, c.steps);
    EXPECT_EQ(topBarSteps, c.steps) << "the top bar";
  }
}

// Z acts only with the board at rest (or the keeper dead): not in the middle
// of a step, while a slider slides, or in the fade that ends the level.
TEST_F(Undo, ZIsRefusedWhileAStepASlideOrTheLevelEndIsUnderWay) {
  const Cell h = homeCell;
  struct Case {
    const char* name;
    std::string board;
    std::function<bool(const LevelRun&)> underWay;  // the moment Z is pressed
  } cases[] = {
      {"mid-step", picture({{h, '@'}, {right(h), '.'}, {right(h, 2), '.'}}),
       [](const LevelRun& r) { return r.stepProgress == 40; }},
      {"a slider sliding",
       picture({{h, '@'}, {right(h), '.'}, {right(h, 2), 's'}, {right(h, 3), '.'}, {right(h, 4), '.'},
                {right(h, 5), '.'}, {right(h, 6), '.'}}),
       [](const LevelRun& r) { return r.stepProgress == 0 && r.slide.active; }},
      {"the level-end fade", picture({{h, '@'}, {right(h), '.'}, {right(h, 2), '8'}}),
       [](const LevelRun& r) { return r.stepProgress == 0 && r.fadeCounter > 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    loadBoard(c.board);
    step(ALLEGRO_KEY_RIGHT);
    I_SetKey(ALLEGRO_KEY_RIGHT, true);
    ASSERT_TRUE(idleUntil([&] { return run.stepProgress > 0; }));
    I_SetKey(ALLEGRO_KEY_RIGHT, false);
    ASSERT_TRUE(idleUntil([&] { return c.underWay(run); }));
    Point at{board.playerX, board.playerY};
    int fade = run.fadeCounter;
    press(ALLEGRO_KEY_Z);
    EXPECT_EQ(stepsTakenBack(), 0);
    EXPECT_EQ(stepsInHistory(), 2);
    EXPECT_TRUE(board.playerX != at.x || run.fadeCounter > fade || run.slide.active) << "nothing went on";
    settle();
    EXPECT_EQ(stepsInHistory(), 2) << "the press was kept for later";
  }
}

// Space, R, the restart button and a new level start afresh: nothing to take back.
TEST_F(Undo, ARestartOrANewLevelForgetsTheSteps) {
  const Cell h = homeCell;
  struct Case {
    const char* name;
    std::function<void(Undo&)> act;
  } cases[] = {
      {"Space", [](Undo& t) { t.press(ALLEGRO_KEY_SPACE); }},
      {"R", [](Undo& t) { t.press(ALLEGRO_KEY_R); }},
      {"the restart button",
       [](Undo& t) {
         platform.mouse.x = 790;
         platform.mouse.y = 12;
         platform.mouse.buttons = 1;
         ASSERT_TRUE(t.frames(2));
         platform.mouse = ALLEGRO_MOUSE_STATE{};
         ASSERT_TRUE(t.frames(2));  // the click is seen one poll late
       }},
      {"the next level",
       [](Undo& t) {
         int level = game.currentLevel;
         I_SetKey(ALLEGRO_KEY_RIGHT, true);
         for (int i = 0; i < 400 && game.currentLevel == level; ++i) {
           I_SetKey(ALLEGRO_KEY_ENTER, t.run.fadeCounter >= 80);
           ASSERT_TRUE(t.frames(1));
         }
         I_ReleaseAllKeys();
         ASSERT_TRUE(t.frames(1));
         ASSERT_EQ(game.currentLevel, level + 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game.currentLevel = 1;
    loadBoard(picture({{h, '@'}, {right(h), '.'}, {right(h, 2), '8'}}));
    step(ALLEGRO_KEY_RIGHT);
    press(ALLEGRO_KEY_Z);
    step(ALLEGRO_KEY_RIGHT);
    ASSERT_EQ(stepsInHistory(), 1);
    ASSERT_EQ(stepsTakenBack(), 1);
    c.act(*this);
    EXPECT_TRUE(game.levelLoaded);
    EXPECT_EQ(stepsInHistory(), 0);
    EXPECT_EQ(stepsTakenBack(), 0);
    Point at{board.playerX, board.playerY};
    press(ALLEGRO_KEY_Z);
    EXPECT_EQ(board.playerX, at.x);
    EXPECT_EQ(board.playerY, at.y);
  }
}

// Held, the key takes a step back four times a second, not in every frame.
TEST_F(Undo, AHeldKeyTakesFourStepsBackASecond) {
  std::string row = "#@......#";
  std::string text = picture({});
  text.replace(static_cast<size_t>(homeCell.row) * 14, row.size(), row);
  loadBoard(text);
  for (int i = 0; i < 6; ++i) step(ALLEGRO_KEY_RIGHT);
  ASSERT_EQ(stepsInHistory(), 6);
  double held = I_GetTime();
  I_SetKey(ALLEGRO_KEY_BACKSPACE, true);
  ASSERT_TRUE(idleUntil([&] { return I_GetTime() >= held + 0.9; }));
  I_SetKey(ALLEGRO_KEY_BACKSPACE, false);
  EXPECT_EQ(stepsTakenBack(), 4);
  press(ALLEGRO_KEY_Z);
  EXPECT_EQ(stepsTakenBack(), 5) << "a new press acts at once";
  EXPECT_EQ(board.playerX, cellOrigin(2, homeCell.row).x);
}

// The oldest steps go past the cap, and the history stays small. A code
// that does not fit a byte (a damaged level) still comes back exactly.
TEST_F(Undo, TheHistoryKeepsTheLastThousandStepsInAFewHundredKilobytes) {
  loadBoard(picture({{homeCell, '@'}}));
  Snapshot s = takeSnapshot(playedLevel);
  for (int i = 0; i <= historyCap; ++i) {
    s.board.playerX = i;
    recordStep(s);
  }
  EXPECT_EQ(stepsInHistory(), historyCap);
  EXPECT_LT(historyBytes(), 600u * 1000u);
  std::printf("history of %d steps: %zu bytes\n", historyCap, historyBytes());
  for (int i = historyCap; i >= 1; --i) {
    ASSERT_TRUE(takeBackStep(playedLevel));
    ASSERT_EQ(board.playerX, i);
  }
  EXPECT_FALSE(takeBackStep(playedLevel));

  s.board.baseLayer[cellIndex(3, 3)] = 100000;
  s.board.objectLayer[cellIndex(4, 4)] = -129;
  s.board.baseLayer[cellIndex(13, 10)] = 127;
  recordStep(s);
  ASSERT_TRUE(takeBackStep(playedLevel));
  EXPECT_EQ(std::memcmp(&board, &s.board, sizeof board), 0);
}

}  // namespace

namespace {

constexpr int maxCheckFrames = 20000;

int keyOf(char move) {
  switch (move) {
    case 'R': return ALLEGRO_KEY_RIGHT;
    case 'L': return ALLEGRO_KEY_LEFT;
    case 'U': return ALLEGRO_KEY_UP;
    default: return ALLEGRO_KEY_DOWN;
  }
}

}  // namespace

class StuckWarning : public Undo {
 public:
  void SetUp() override {
    Undo::SetUp();
    settings.warnStuck = 1;
  }
  void TearDown() override {
    settings.warnStuck = 1;
    Undo::TearDown();
  }

  // Frames while the check runs beside them. Frames at rest take far less
  // than the check on a busy machine, so between them the worker is given
  // the core: the bound is then at least maxCheckFrames milliseconds.
  void awaitCheck() {
    for (int i = 0; i < maxCheckFrames && stuckCheckRunning(); ++i) {
      ASSERT_TRUE(frames(1));
      if (stuckCheckRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(stuckCheckRunning()) << "the check took more than " << maxCheckFrames << " frames";
  }

  void walk(const std::string& moves) {
    for (char m : moves) {
      step(keyOf(m));
      awaitCheck();
    }
  }
};

// Walked into the dead end and on, the line names the steps back to the push
// that lost the level; each Z counts one down, and the Z that reaches the
// position before that push takes the line away.
TEST_F(StuckWarning, TheLineNamesTheStepsBackAndGoesWithTheLastOfThem) {
  loadBoard(boxInThePassage);
  walk("DRRURD");
  EXPECT_FALSE(stuckLine().shown());
  walk("D");
  EXPECT_EQ(stuckLine().verdict, StuckVerdict::stepsBack);
  EXPECT_EQ(stuckLine().stepsBack, 1);
  walk("LLU");
  EXPECT_EQ(stuckLine().stepsBack, 4);
  for (int left : {3, 2, 1}) {
    press(ALLEGRO_KEY_Z);
    awaitCheck();
    EXPECT_EQ(stuckLine().stepsBack, left);
  }
  press(ALLEGRO_KEY_Z);
  awaitCheck();
  EXPECT_FALSE(stuckLine().shown());
  EXPECT_EQ(stepsInHistory(), 6);
}

// A restart is the way too: the start is winnable.
TEST_F(StuckWarning, ARestartTakesTheLineAway) {
  loadBoard(boxInThePassage);
  walk("DRRURDD");
  ASSERT_TRUE(stuckLine().shown());
  press(ALLEGRO_KEY_R);
  ASSERT_TRUE(idleUntil([] { return game.levelLoaded; }));
  awaitCheck();
  EXPECT_FALSE(stuckLine().shown());
}

// A death ends the lost attempt: the level starts again with no line, and
// the Z that takes the death back finds the line again.
TEST_F(StuckWarning, ADeathTakesTheLineAwayAndZBringsItBack) {
  loadBoard(boxInThePassage);
  walk("DRRURDDUU");
  ASSERT_EQ(stuckLine().stepsBack, 3);
  startStep(ALLEGRO_KEY_RIGHT);
  ASSERT_TRUE(idleUntil([this] { return run.restartFade; }));
  EXPECT_FALSE(stuckLine().shown());
  ASSERT_TRUE(idleUntil([this] { return !run.restartFade && run.stepProgress == 0; }));
  EXPECT_FALSE(stuckLine().shown());
  awaitCheck();
  EXPECT_FALSE(stuckLine().shown()) << "the start of the level taken for a dead end";
  press(ALLEGRO_KEY_Z);
  awaitCheck();
  EXPECT_EQ(stuckLine().verdict, StuckVerdict::stepsBack);
  EXPECT_EQ(stuckLine().stepsBack, 3);
}

// Turned off, no check ever starts.
TEST_F(StuckWarning, OffNothingRuns) {
  settings.warnStuck = 0;
  loadBoard(boxInThePassage);
  for (char m : std::string("DRRURDD")) {
    startStep(keyOf(m));
    EXPECT_FALSE(stuckCheckRunning());
    settle();
    EXPECT_FALSE(stuckCheckRunning());
  }
  ASSERT_TRUE(frames(50));
  EXPECT_FALSE(stuckLine().shown());
}

// A demonstration's steps are not the player's: nothing is checked while it walks.
TEST_F(StuckWarning, NothingRunsDuringADemonstration) {
  game.currentLevel = game.unlockedLevel = game.campaignLevel = 1;
  game.levelLoaded = false;
  ASSERT_TRUE(frames(1));
  I_SetKey(ALLEGRO_KEY_H, true);
  ASSERT_TRUE(frames(1));
  I_SetKey(ALLEGRO_KEY_H, false);
  ASSERT_TRUE(demo.running);
  int frame = 0;
  for (; demo.running && frame < maxCheckFrames; ++frame) {
    EXPECT_FALSE(stuckCheckRunning()) << "frame " << frame;
    ASSERT_TRUE(frames(1));
  }
  EXPECT_GT(frame, 100);
}
