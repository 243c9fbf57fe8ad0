/*
 * Checks how pad events become held directions and buttons, first directly through applyPadEvent,
 * then through the play loop. The seam tests feed event lists to a PadState and count each time it
 * starts to point right. That shows the stick's dead zone and its lower release line, the d-pad as
 * a separate source, and a configuration event clearing everything. The play tests queue events on
 * the fake platform and check that pad presses, holds and wobbles move the player as the arrows
 * do. Undo, restart and Start act, and a removed pad leaves nothing held.
 */
#include <gtest/gtest.h>

#include <allegro5/allegro.h>

#include <initializer_list>
#include <vector>

#include "board/board.h"
#include "board/moves.h"
#include "platform/input.h"
#include "platform/pad.h"
#include "platform/platform.h"
#include "play/game.h"
#include "screens/action_keys.h"
#include "support/play_fixture.h"
#include "support/screen_driver.h"

namespace {

PadEvent stickAt(float pos, int axis = 0) {
  PadEvent e;
  e.axis = axis;
  e.pos = pos;
  return e;
}

PadEvent dpadAt(float pos, int axis = 0) {
  PadEvent e = stickAt(pos, axis);
  // Stick 3 with the dpad flag marks the event as coming from the d-pad rather than the stick.
  e.stick = 3;
  e.dpad = true;
  return e;
}

PadEvent button(int number, bool down) {
  PadEvent e;
  e.kind = down ? PadEventKind::buttonDown : PadEventKind::buttonUp;
  e.button = number;
  return e;
}

PadEvent padsChanged() {
  PadEvent e;
  e.kind = PadEventKind::configuration;
  return e;
}

// Each event in turn; how often the pad began to point right, and where it
// points at the end.
struct Pushes {
  int right = 0;
  PadState last;
};

Pushes pushesOf(const std::vector<PadEvent>& events) {
  Pushes p;
  for (const PadEvent& e : events) {
    // A push counts only on the change from not pointing right to pointing right, so a held push
    // counts once.
    bool was = p.last.pointing(PadDir::right);
    applyPadEvent(p.last, e);
    p.right += !was && p.last.pointing(PadDir::right);
  }
  return p;
}

TEST(PadSeam, TheStickEngagesPastItsDeadZoneAndLetsGoOnlyWellInside) {
  std::vector<PadEvent> wobble, edgeWobble;
  for (int i = 0; i < 50; ++i) {
    wobble.push_back(stickAt(i % 2 ? 0.45f : 0.2f));
    edgeWobble.push_back(stickAt(i % 2 ? 0.35f : 0.25f));
  }
  // Engaged at 0.9 first, then wobbling between 0.35 and 0.55, both above the release line.
  std::vector<PadEvent> heldWobble = {stickAt(0.9f)};
  for (int i = 0; i < 50; ++i) heldWobble.push_back(stickAt(i % 2 ? 0.55f : 0.35f));
  struct Case {
    const char* what;
    std::vector<PadEvent> events;
    int rightPushes;
    bool rightAtEnd;
  } cases[] = {
      {"one push and back", {stickAt(0.2f), stickAt(0.6f), stickAt(1.0f), stickAt(0.1f)}, 1, false},
      {"a wobble inside the dead zone", wobble, 0, false},
      {"a wobble about the release line from rest", edgeWobble, 0, false},
      {"a held push that wobbles above the release line", heldWobble, 1, true},
      {"back inside the release line and out again", {stickAt(0.9f), stickAt(0.29f), stickAt(0.9f)}, 2, true},
      {"across to the other side", {stickAt(0.9f), stickAt(-0.4f), stickAt(0.4f)}, 1, false},
      {"the d-pad", {dpadAt(1), dpadAt(0), dpadAt(1)}, 2, true},
      {"the d-pad let go keeps the stick", {stickAt(0.9f), dpadAt(1), dpadAt(0)}, 1, true},
      {"another stick or a trigger", {[] { PadEvent e = stickAt(1); e.stick = 1; return e; }()}, 0, false},
      {"a third axis", {stickAt(1, 2)}, 0, false},
      {"the pads plugged in or out", {stickAt(0.9f), dpadAt(1), button(3, true), padsChanged()}, 1, false},
  };
  // Together the cases bound the thresholds: 0.45 never engages while 0.9 does, and once engaged
  // 0.35 holds while 0.29 lets go.
  for (const Case& c : cases) {
    Pushes p = pushesOf(c.events);
    EXPECT_EQ(p.right, c.rightPushes) << c.what;
    EXPECT_EQ(p.last.pointing(PadDir::right), c.rightAtEnd) << c.what;
    EXPECT_FALSE(p.last.pointing(PadDir::left) || p.last.pointing(PadDir::up) || p.last.pointing(PadDir::down)) << c.what;
    // When the last event is a configuration change, no button may stay down.
    EXPECT_TRUE(c.events.back().kind != PadEventKind::configuration || p.last.buttons.none()) << c.what;
  }
}

TEST(PadSeam, DirectionsAndButtons) {
  // Button 7 counts, while 40 and -1 leave the count at one.
  Pushes p = pushesOf({stickAt(-0.8f), stickAt(-0.7f, 1), button(7, true), button(40, true), button(-1, true)});
  EXPECT_TRUE(p.last.pointing(PadDir::left));
  EXPECT_TRUE(p.last.pointing(PadDir::up));
  EXPECT_EQ(p.last.buttons.count(), 1u);
  applyPadEvent(p.last, dpadAt(1, 1));
  EXPECT_TRUE(p.last.pointing(PadDir::down) && p.last.pointing(PadDir::up)) << "two sources, two ways";
  applyPadEvent(p.last, button(7, false));
  EXPECT_TRUE(p.last.buttons.none());
}

class PadPlay : public PlayLoop {
 public:
  void SetUp() override {
    PlayLoop::SetUp();
    platform.drawing = false;
  }

  // A corridor running right from the home cell.
  void standInCorridor() {
    standOn(picture({{homeCell, '@'},
                     {{6, 3}, '.'},
                     {{7, 3}, '.'},
                     {{8, 3}, '.'},
                     {{9, 3}, '.'},
                     {{10, 3}, '.'},
                     {{11, 3}, '.'}}));
  }

  Cell at() const { return cellOf(board.playerX, board.playerY); }

  void pad(std::initializer_list<PadEvent> events) {
    platform.padEvents.insert(platform.padEvents.end(), events.begin(), events.end());
  }

  void settle() {
    // Runs frames until the step under way ends, at most 400, and fails if it has not.
    for (int i = 0; i < 400 && run.stepProgress > 0; ++i) ASSERT_TRUE(frames(1));
    ASSERT_EQ(run.stepProgress, 0);
  }

  // Frames run until the fake clock reaches the given time, so each way is held for the same game
  // time.
  void frameUntil(double time) {
    while (platform.clockNow < time) ASSERT_TRUE(frames(1));
  }
};

TEST_F(PadPlay, ADpadOrStickPressMakesExactlyOneStep) {
  for (PadEvent (*source)(float, int) : {dpadAt, stickAt}) {
    standInCorridor();
    pad({source(1, 0)});
    // Up to three frames for the press to start a step.
    for (int i = 0; i < 3 && run.stepProgress == 0; ++i) ASSERT_TRUE(frames(1));
    ASSERT_GT(run.stepProgress, 0);
    pad({source(0, 0)});
    settle();
    // Fifty more frames after the release show that no second step follows.
    ASSERT_TRUE(frames(50));
    EXPECT_EQ(at().col, homeCell.col + 1);
    EXPECT_EQ(at().row, homeCell.row);
  }
}

// Held for the same game time, the arrow, the stick and the d-pad walk as
// far: they take the same path to the walking.
TEST_F(PadPlay, AHeldStickOrDpadWalksAtTheArrowsPace) {
  struct Way {
    const char* what;
    void (*hold)(PadPlay&, bool);
  } ways[] = {
      {"arrow", [](PadPlay&, bool down) { I_SetKey(ALLEGRO_KEY_RIGHT, down); }},
      {"stick", [](PadPlay& t, bool down) { t.pad({stickAt(down ? 0.8f : 0.0f)}); }},
      {"d-pad", [](PadPlay& t, bool down) { t.pad({dpadAt(down ? 1.0f : 0.0f)}); }},
  };
  // The arrow runs first and sets the count the stick and d-pad must match.
  int arrowSteps = -1;
  for (const Way& w : ways) {
    SCOPED_TRACE(w.what);
    standInCorridor();
    double start = platform.clockNow;
    w.hold(*this, true);
    frameUntil(start + 0.8);
    w.hold(*this, false);
    settle();
    int steps = at().col - homeCell.col;
    if (arrowSteps < 0) arrowSteps = steps;
    EXPECT_EQ(steps, arrowSteps);
  }
  // At least two steps, so a hold walks on rather than stepping once.
  EXPECT_GE(arrowSteps, 2);
}

TEST_F(PadPlay, AWobbleAroundTheDeadZoneMakesNoStep) {
  standInCorridor();
  for (int i = 0; i < 200; ++i) {
    // Every value stays at or below 0.45 either way, which the seam test shows never engages.
    pad({stickAt(i % 2 ? 0.45f : 0.1f), stickAt(i % 3 ? -0.4f : 0.3f, 1)});
    ASSERT_TRUE(frames(1));
  }
  EXPECT_EQ(at().col, homeCell.col);
  EXPECT_EQ(at().row, homeCell.row);
  EXPECT_EQ(run.stepProgress, 0);
}

TEST_F(PadPlay, TheUndoAndRestartButtonsActAsTheirKeys) {
  standInCorridor();
  storeBoardAsLevel(game.currentLevel);
  I_SetKey(ALLEGRO_KEY_RIGHT, true);
  ASSERT_TRUE(frames(1));
  I_SetKey(ALLEGRO_KEY_RIGHT, false);
  settle();
  ASSERT_EQ(at().col, homeCell.col + 1);
  pad({button(1, true)});
  ASSERT_TRUE(frames(1));
  pad({button(1, false)});
  ASSERT_TRUE(frames(1));
  EXPECT_EQ(at().col, homeCell.col) << "B took the step back";
  pad({button(3, true)});
  ASSERT_TRUE(frames(1));
  EXPECT_FALSE(game.levelLoaded) << "Y restarts";
  pad({button(3, false)});
}

// Start opens the menu; the d-pad leads to the grid and A picks a level,
// as the arrows and Enter do.
TEST_F(PadPlay, StartOpensTheMenuAndThePadPicksALevelInTheGrid) {
  standInCorridor();
  game.currentLevel = 1;
  game.unlockedLevel = 10;
  // The script runs at each input poll, so the menus opened inside the one frame below read these
  // events as they poll.
  scriptInput([this](int poll) {
    struct At {
      int poll;
      PadEvent event;
    } script[] = {
        {1, button(7, true)},  {3, button(7, false)},  // in play: the menu
        {4, dpadAt(1, 1)},   {6, dpadAt(0, 1)},  {8, dpadAt(1, 1)}, {10, dpadAt(0, 1)},  // menu: the grid
        {12, button(0, true)}, {14, button(0, false)},
        {20, dpadAt(1)},      {22, dpadAt(0)},   {24, dpadAt(1)},   {26, dpadAt(0)},  // grid: level 2
        {28, button(0, true)}, {30, button(0, false)},
    };
    for (const At& a : script)
      if (a.poll == poll) pad({a.event});
  });
  // The whole visit, from Start through the menu to picking level 2 in the grid, happens inside
  // this one frame.
  ASSERT_TRUE(frames(1));
  // Removes the script hook so later polls replay nothing.
  platform.beforeInputRead = nullptr;
  EXPECT_EQ(game.currentLevel, 2);
  EXPECT_TRUE(game.chosenFromGrid);
}

// The pad pulled out while it pointed: nothing stays held, and the keys
// play on.
TEST_F(PadPlay, APadGoneLeavesNoHeldDirection) {
  standInCorridor();
  platform.injectedPads = 1;
  pad({stickAt(0.9f), button(1, true)});
  for (int i = 0; i < 3 && run.stepProgress == 0; ++i) ASSERT_TRUE(frames(1));
  ASSERT_GT(run.stepProgress, 0);
  platform.injectedPads = 0;
  // The configuration event arrives with no pads injected while a step is under way.
  pad({padsChanged()});
  settle();
  int stoppedAt = at().col;
  // 200 more frames show no further steps from the lost stick.
  ASSERT_TRUE(frames(200));
  EXPECT_EQ(at().col, stoppedAt);
  EXPECT_TRUE(input.padDirs.none() && input.padButtons.none());
  I_SetKey(ALLEGRO_KEY_RIGHT, true);
  ASSERT_TRUE(frames(1));
  I_SetKey(ALLEGRO_KEY_RIGHT, false);
  settle();
  EXPECT_EQ(at().col, stoppedAt + 1);
}

}  // namespace
