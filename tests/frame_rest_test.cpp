// The loops sleep between frames only while nothing can change, wake for the
// first timed rule that acts and for any input at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/rules.h"
#include "data/progress.h"
#include "draw/assets.h"
#include "draw/sound_bank.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "play/frame_rest.h"
#include "play/ticker.h"
#include "screens/controls.h"
#include "screens/screen_kit.h"
#include "screens/screens.h"
#include "support/play_fixture.h"
#include "support/screen_driver.h"

namespace {

class RestingLoop : public PlayLoop {
 protected:
  void SetUp() override {
    PlayLoop::SetUp();
    platform.waitAdvancesClock = true;
  }

  // The player standing on the picture's board, still for a poll or two,
  // every timed rule just ticked.
  void restOn(const std::string& board) {
    initLevelRun(run, I_GetTime());
    standOn(board);
    pollInput();
    pollInput();
    double now = I_GetTime();
    run.playerClock = run.secondClock = run.slide.clock = now;
    run.water.clock = run.traps.clock = run.beams.clock = now;
  }

  // A tick of the clock brings one frame without a wait; tests of the other
  // wakes keep it out of their count, on a board with a trap, whose cycle
  // wakes the loop instead.
  void holdClock() { run.secondClock = I_GetTime() + 1e6; }
};

TEST_F(RestingLoop, AtRestTheFrameWaitsForTheFirstTimedRuleWhichActsInThatFrame) {
  struct Case {
    const char* name;
    const char* things;  // on cells (6, 3) and (6, 5), beside the player
    double sinceSecond, sinceTrap, sinceWater, sinceBeam;
    double wait;
    bool (*acted)(const LevelRun& before, const LevelRun& after, int secondsBefore);
  } cases[] = {
      {"the trap cycle", "t", 0.1, 0.7, 0, 0, 0.051,
       [](const LevelRun& b, const LevelRun& a, int) { return a.traps.phase == b.traps.phase + 1; }},
      {"the clock's next second", ".", 0.9, 0.1, 0, 0, 0.101,
       [](const LevelRun&, const LevelRun&, int s) { return progress.playSeconds == s + 1; }},
      {"no traps: the trap cycle wakes nothing", ".", 0.1, 0.7, 0, 0, 0.901,
       [](const LevelRun&, const LevelRun&, int s) { return progress.playSeconds == s + 1; }},
      {"no water and no emitter: their ticks wake nothing", "t", 0, 0.7, 0.049, 0.039, 0.051,
       [](const LevelRun& b, const LevelRun& a, int) { return a.traps.phase == b.traps.phase + 1; }},
      {"the water", "~", 0, 0, 0.045, 0, 0.006,
       [](const LevelRun& b, const LevelRun& a, int) { return a.water.phase != b.water.phase; }},
      {"the beams", "E", 0, 0, 0, 0.035, 0.006,
       [](const LevelRun& b, const LevelRun& a, int) { return a.beams.phase != b.beams.phase; }},
      {"water and beams: the beams wait for the water's frame", "~E", 0, 0, 0.01, 0.035, 0.041,
       [](const LevelRun& b, const LevelRun& a, int) {
         return a.water.phase != b.water.phase && a.beams.phase != b.beams.phase;
       }},
      {"water just ticked: no frame until its next tick", "~", 0, 0, 0, 0, 0.051,
       [](const LevelRun& b, const LevelRun& a, int) { return a.water.phase != b.water.phase; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restOn(picture({{homeCell, '@'}, {{6, 3}, c.things[0]}, {{6, 5}, c.things[1] ? c.things[1] : '.'}}));
    double now = I_GetTime();
    run.secondClock -= c.sinceSecond;
    run.traps.clock -= c.sinceTrap;
    run.water.clock -= c.sinceWater;
    run.beams.clock -= c.sinceBeam;
    LevelRun before = run;
    int seconds = progress.playSeconds;
    long waits = platform.waits;
    ASSERT_TRUE(frames(1));
    EXPECT_EQ(platform.waits, waits + 1);
    EXPECT_NEAR(platform.lastWait, c.wait, 1e-9);
    EXPECT_NEAR(I_GetTime() - now, c.wait + 0.001, 1e-9) << "the wait and the frame's own 1 ms";
    EXPECT_TRUE(c.acted(before, run, seconds));
  }
}

TEST_F(RestingLoop, AnythingUnderWayOrAnyInputKeepsTheFramesComing) {
  struct Case {
    const char* name;
    void (*set)(LevelRun& run);
    bool atRest;
  } cases[] = {
      {"nothing", [](LevelRun&) {}, true},
      {"a level to load", [](LevelRun&) { game.levelLoaded = false; }, false},
      {"a step", [](LevelRun& r) { r.stepProgress = 5, r.moveDir = Dir::right; }, false},
      {"a slider", [](LevelRun& r) { r.slide.active = true; }, false},
      {"the restart fade", [](LevelRun& r) { r.restartFade = true; }, false},
      {"the door opening", [](LevelRun& r) { r.door.opening = true; }, false},
      {"the player in an open door",
       [](LevelRun&) {
         setBase(homeCell, codeDoorRight);
       },
       false},
      {"a level-end fade left half-way: it waits where it stopped", [](LevelRun& r) { r.fadeCounter = 30; }, true},
      {"a jump pad with its landing cell free", [](LevelRun&) { setBase(homeCell, codePadRight); }, false},
      {"a jump pad with a box on its landing cell",
       [](LevelRun&) {
         setBase(homeCell, codePadRight);
         setObject({7, 3}, objBox);
       },
       true},
      {"the final screen due", [](LevelRun&) { game.currentLevel = game.levelCount + 1; }, false},
      {"quitting", [](LevelRun&) { playSession.quitRequested = true; }, false},
      {"the clock ticked in the last frame", [](LevelRun& r) { r.clockTicked = true; }, false},
      {"a key held",
       [](LevelRun&) {
         I_SetKey(ALLEGRO_KEY_A, true);
         pollInput();
       },
       false},
      {"the pointer moved since the poll before",
       [](LevelRun&) {
         platform.mouse.x = 300;
         pollInput();
       },
       false},
      {"a mouse button held",
       [](LevelRun&) {
         platform.mouse.buttons = 2;
         pollInput();
         pollInput();
       },
       false},
  };
  int level = game.currentLevel;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game.currentLevel = level;
    I_ReleaseAllKeys();
    platform.mouse = ALLEGRO_MOUSE_STATE{};
    restOn(picture({{homeCell, '@'}, {{6, 3}, '.'}, {{7, 3}, '.'}}));
    c.set(run);
    EXPECT_EQ(boardAtRest(playedLevel) && inputAtRest(), c.atRest);
  }
}

// The tick's frame draws the new second over the old one; left on screen for
// the rest of the second it showed both digits at once.
TEST_F(RestingLoop, TheFrameInWhichTheClockTicksIsDrawnAgainAtOnce) {
  restOn(picture({{homeCell, '@'}, {{6, 3}, '.'}}));
  run.secondClock -= 0.95;
  int seconds = progress.playSeconds;
  long waits = platform.waits;
  ASSERT_TRUE(frames(1));
  ASSERT_EQ(progress.playSeconds, seconds + 1);
  EXPECT_EQ(platform.waits, waits + 1) << "at rest it waited for the tick";
  ASSERT_TRUE(frames(1));
  EXPECT_EQ(platform.waits, waits + 1) << "the next frame came without a wait";
  EXPECT_EQ(progress.playSeconds, seconds + 1);
  ASSERT_TRUE(frames(1));
  EXPECT_EQ(platform.waits, waits + 2) << "and then it rests again";
}

TEST_F(RestingLoop, InputEndsTheWaitAndTheFrameActsOnIt) {
  restOn(picture({{homeCell, '@'}, {{6, 3}, 't'}}));
  holdClock();
  Point start{board.playerX, board.playerY};
  ASSERT_TRUE(frames(1));
  ASSERT_FALSE(platform.lastWaitEndedByInput);

  I_SetKey(ALLEGRO_KEY_RIGHT, true);
  double now = I_GetTime();
  long waits = platform.waits;
  ASSERT_TRUE(frames(1));
  EXPECT_EQ(platform.waits, waits + 1);
  EXPECT_TRUE(platform.lastWaitEndedByInput);
  EXPECT_EQ(board.playerX, start.x + 1) << "the step starts in the frame the key woke";
  double wokenFrame = I_GetTime() - now;
  now = I_GetTime();
  ASSERT_TRUE(frames(1));
  EXPECT_NEAR(wokenFrame, I_GetTime() - now, 1e-9) << "the woken frame took longer than a walking one";

  // Back at rest after the step, a pointer moving ends the wait likewise.
  I_ReleaseAllKeys();
  ASSERT_TRUE(frames(cellSize));
  platform.mouse.x = 400;
  ASSERT_TRUE(frames(1));
  EXPECT_TRUE(platform.lastWaitEndedByInput);
}

// An Escape that closed a screen stays held on into play: it reads as up, so
// the loop sleeps rather than spins, and neither its release nor the next
// press is lost.
TEST_F(RestingLoop, AUsedUpKeyStillHeldSleepsAndItsReleaseAndNextPressWake) {
  restOn(picture({{homeCell, '@'}, {{6, 3}, 't'}}));
  holdClock();
  I_SetKey(ALLEGRO_KEY_ESCAPE, true);
  pollInput();
  ASSERT_TRUE(takeKey(ALLEGRO_KEY_ESCAPE));
  long waits = platform.waits;
  ASSERT_TRUE(frames(20));
  EXPECT_EQ(platform.waits, waits + 20);
  EXPECT_FALSE(platform.lastWaitEndedByInput);

  I_SetKey(ALLEGRO_KEY_ESCAPE, false);
  ASSERT_TRUE(frames(1));
  EXPECT_TRUE(platform.lastWaitEndedByInput) << "the release";
  I_SetKey(ALLEGRO_KEY_ESCAPE, true);
  ASSERT_TRUE(frames(1));  // read in the poll of this frame, acted on in the next
  EXPECT_TRUE(platform.lastWaitEndedByInput) << "the next press";
  EXPECT_FALSE(frames(1)) << "the next press ends the game";
}

// The sound device rests with the player: let go once every sample asked for
// has ended and a quiet spell has passed, taken up again by the next sample.
TEST_F(RestingLoop, TheSoundDeviceRestsOnceQuietAndStartsAgainForTheNextSample) {
  ASSERT_TRUE(sounds.audio) << "the tests play through OpenAL into a null sound device";
  ALLEGRO_VOICE* voice = al_get_default_voice();
  // Water wakes the loop often, and silently.
  restOn(picture({{homeCell, '@'}, {{6, 3}, '~'}}));
  holdClock();
  auto seconds = [](Sfx n, float speed) {
    return al_get_sample_length(sounds.samples[n]) / static_cast<double>(al_get_sample_frequency(sounds.samples[n])) /
           speed;
  };
  // At rest after the clock moved on to `at`: whether the device still plays.
  auto playingAt = [&](double at) {
    platform.clockNow = at;
    EXPECT_TRUE(frames(1));
    return al_get_voice_playing(voice);
  };

  ASSERT_TRUE(frames(1));
  EXPECT_FALSE(al_get_voice_playing(voice)) << "nothing asked for since start-up";

  struct Case {
    const char* name;
    Sfx first, second;  // asked for together
    float speed;
    double lasts;       // until the longer one ends
  } cases[] = {
      {"one sample", sfxStep, sfxStep, 1.0f, seconds(sfxStep, 1.0f)},
      {"slowed down, it lasts longer", sfxStep, sfxStep, 0.5f, seconds(sfxStep, 0.5f)},
      {"a short one after a long one", sfxFanfare, sfxStep, 1.0f, seconds(sfxFanfare, 1.0f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double asked = I_GetTime();
    playSound(c.first, 1.0f, 0.0f, c.speed);
    EXPECT_TRUE(al_get_voice_playing(voice)) << "started before the sample is handed over";
    playSound(c.second, 1.0f, 0.0f, c.speed);
    EXPECT_TRUE(playingAt(asked + c.lasts + soundQuiet - 0.05)) << "cut before it was played out";
    EXPECT_FALSE(playingAt(asked + c.lasts + soundQuiet + 0.05));
  }
}

class RestingScreens : public ScreenTest {};

TEST_F(RestingScreens, MenuGridDialogAndPagesWaitForInputOnlyWhileNothingMoves) {
  struct Case {
    const char* name;
    void (*run)();
    int leaveKey;
    std::vector<bool> waitedAfterPoll;  // polls 1 to 5; the pointer moves at poll 4
  } cases[] = {
      {"main menu", [] { bool quit = false; runMainMenu(quit); }, ALLEGRO_KEY_ENTER, {true, true, true, false, true}},
      // Its first poll only waits for the button that chose it to go up.
      {"level grid", runLevelGrid, ALLEGRO_KEY_ENTER, {false, true, true, false, true}},
      {"reset dialog", runResetDialog, ALLEGRO_KEY_N, {true, true, true, false, true}},
      {"help page", runHelpScreen, ALLEGRO_KEY_ENTER, {true, true, true, false, true}},
      {"about page", runAboutScreen, ALLEGRO_KEY_ENTER, {true, true, true, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resetInput();
    static std::vector<bool> waited;
    static long waitsAtLastPoll;
    static int leaveKey;
    waited.clear();
    waitsAtLastPoll = platform.waits;
    leaveKey = c.leaveKey;
    scriptInput([](int poll) {
      if (poll > 1) waited.push_back(platform.waits > waitsAtLastPoll);
      waitsAtLastPoll = platform.waits;
      if (poll == 4) platform.mouse.x = 300, platform.mouse.y = 200;
      if (poll == 6) I_SetKey(leaveKey, true);
    });
    c.run();
    EXPECT_EQ(pollsSoFar(), 6);
    EXPECT_EQ(waited, c.waitedAfterPoll);
    EXPECT_DOUBLE_EQ(platform.lastWait, screenRest);
  }
}

}  // namespace
