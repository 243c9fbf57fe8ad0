#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <string>

#include "board/board.h"
#include "data/level_file.h"
#include "data/progress.h"
#include "draw/sound_bank.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "play/ticker.h"
#include "screens/controls.h"
#include "screens/screens.h"
#include "support/play_fixture.h"
#include "support/screen_driver.h"

namespace {

TEST_F(PlayLoop, TheLevelEndFadeStartsWhereThePlayerLeavesAndEndsInTheResultScreen) {
  struct Case {
    const char* name;
    Cell start;
    Cell target;
    char targetCode;
    int key;
    bool keepHolding;  // walking on into the storage column behind the door
    int firstFadePixel;
  } cases[] = {
      {"into an open door in column 12", {11, 3}, {12, 3}, '8', ALLEGRO_KEY_RIGHT, true, 20},
      {"into column 0", {1, 3}, {0, 3}, '.', ALLEGRO_KEY_LEFT, false, 43},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    standOn(picture({{c.start, '@'}, {c.target, c.targetCode}}));
    platform.samplesPlayed.clear();
    media.write("dataB.txt", "");
    I_SetKey(c.key, true);
    int fadeFrames = 0, fadeStartedAt = -1;
    while (game.levelLoaded && fadeFrames <= 90) {
      ASSERT_TRUE(frames(1));
      if (!c.keepHolding) I_ReleaseAllKeys();
      if (run.fadeCounter > 0 && fadeStartedAt < 0) fadeStartedAt = run.stepProgress;
      if (fadeStartedAt >= 0) ++fadeFrames;
      if (fadeFrames == 80) {
        EXPECT_EQ(media.read("dataB.txt"), "") << "saved only after the result screen";
        I_SetKey(ALLEGRO_KEY_ENTER, true);  // leaves the result screen in its first frame
      }
    }
    I_ReleaseAllKeys();
    EXPECT_EQ(fadeStartedAt, c.firstFadePixel);
    EXPECT_EQ(fadeFrames, 81);
    EXPECT_FALSE(game.levelLoaded);
    EXPECT_NE(media.read("dataB.txt"), "") << "progress saved after the result screen";
    EXPECT_EQ(timesPlayed(sfxLevelEnd), 1);
  }
}

TEST_F(PlayLoop, AfterADeathBothFadesRunAndTheSameLevelStartsAgainWithoutAResult) {
  standOn(picture({{homeCell, '@'}}));
  storeBoardAsLevel(game.currentLevel);
  // What the death sequence leaves behind.
  run.restartFade = true;
  board.playerX = board.playerY = -99;
  run.attemptMugs = 2;
  ASSERT_TRUE(frames(40));
  EXPECT_EQ(run.fadeCounter, 80) << "both fades count";
  EXPECT_TRUE(game.levelLoaded);
  ASSERT_TRUE(frames(1));
  EXPECT_FALSE(game.levelLoaded);
  EXPECT_EQ(run.attemptMugs, 2) << "no result screen ran";
  EXPECT_EQ(timesPlayed(sfxLevelEnd), 1);
  ASSERT_TRUE(frames(1));
  EXPECT_EQ(run.attemptMugs, 0);
  EXPECT_FALSE(run.restartFade);
  EXPECT_EQ(board.playerX, cellOrigin(homeCell.col, homeCell.row).x);
}

TEST_F(PlayLoop, SpaceInTheMiddleOfAPushOrSlideReloadsWithNothingLost) {
  for (char thing : {'b', 's'}) {
    SCOPED_TRACE(std::string("pushing ") + thing);
    standOn(picture({{homeCell, '@'}, {{6, 3}, thing}, {{7, 3}, '.'}, {{8, 3}, '.'}}));
    std::string stored = boardToText();
    storeBoardAsLevel(game.currentLevel);
    game.levelLoaded = false;
    I_SetKey(ALLEGRO_KEY_RIGHT, true);
    ASSERT_TRUE(frames(40));
    EXPECT_EQ(objectAt({6, 3}), objNone) << "the thing is under way";
    I_ReleaseAllKeys();
    I_SetKey(ALLEGRO_KEY_SPACE, true);
    ASSERT_TRUE(frames(1));
    I_ReleaseAllKeys();
    ASSERT_TRUE(frames(1));
    EXPECT_EQ(boardToText(), stored);
    EXPECT_FALSE(run.carry.active);
    EXPECT_FALSE(run.slide.active);
    EXPECT_EQ(run.stepProgress, 0);
  }
}

TEST_F(PlayLoop, RAndTheRestartButtonReloadTheLevel) {
  struct Case {
    const char* name;
    bool rKey;
    int buttons;
    bool reloads;
  } cases[] = {
      {"R", true, 0, true},
      {"a click on the restart button", false, 1, true},
      {"both mouse buttons on it", false, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    standOn(picture({{homeCell, '@'}}));
    platform.mouse.x = 790;
    platform.mouse.y = 12;
    platform.mouse.buttons = c.buttons;
    if (c.rKey) I_SetKey(ALLEGRO_KEY_R, true);
    ASSERT_TRUE(frames(2));  // clicks are seen one poll late
    EXPECT_EQ(game.levelLoaded, c.reloads ? 0 : 1);
    I_ReleaseAllKeys();
    platform.mouse = ALLEGRO_MOUSE_STATE{};
  }
}

TEST_F(PlayLoop, EscapeTheCloseButtonAndTheQuitItemEndTheLoop) {
  standOn(picture({{homeCell, '@'}}));
  platform.injectedEvents.push_back(ALLEGRO_EVENT_DISPLAY_SWITCH_OUT);
  EXPECT_TRUE(frames(1)) << "another display event goes by";
  platform.injectedEvents.push_back(ALLEGRO_EVENT_DISPLAY_CLOSE);
  EXPECT_FALSE(frames(1));

  playSession.quitRequested = true;
  EXPECT_FALSE(frames(1));
  playSession.quitRequested = false;

  I_SetKey(ALLEGRO_KEY_ESCAPE, true);
  EXPECT_TRUE(frames(1)) << "Escape is read on the poll before the frame";
  EXPECT_FALSE(frames(1));
}

// A desktop's logout, a Ctrl-C or a kill ends the game as Escape does:
// the loop and every screen end, and shutDown saves. A second signal is
// left to end a game that does not answer.
TEST_F(PlayLoop, TermIntAndHupEndTheLoopAndEveryScreenAsEscapeDoes) {
  struct Case {
    int sig;
    const char* place;
    void (*run)(Level&);
  } cases[] = {
      {SIGTERM, "play", [](Level& l) { EXPECT_FALSE(runFrame(l)); }},
      {SIGINT, "play", [](Level& l) { EXPECT_FALSE(runFrame(l)); }},
      {SIGHUP, "play", [](Level& l) { EXPECT_FALSE(runFrame(l)); }},
      {SIGTERM, "main menu", [](Level&) { runMainMenu(playSession.quitRequested); }},
      {SIGTERM, "level grid", [](Level&) { runLevelGrid(); }},
      {SIGTERM, "reset dialog", [](Level&) { runResetDialog(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(strsignal(c.sig)) + " in " + c.place);
    standOn(picture({{homeCell, '@'}}));
    progress.bestMugs[3] = 2;
    I_CatchQuitSignals();
    std::raise(c.sig);
    EXPECT_TRUE(I_QuitSignalled());
    c.run(played);
    EXPECT_EQ(progress.bestMugs[3], 2) << "the reset dialog left as N";
    EXPECT_FALSE(runFrame(playedLevel));
    I_ClearQuitSignal();
    EXPECT_EQ(std::signal(c.sig, SIG_DFL), SIG_DFL) << "a second signal ends the process";
  }
}

TEST_F(PlayLoop, ASecondOfPlayAddsOneToTheClock) {
  standOn(picture({{homeCell, '@'}}));
  progress.playSeconds = 59;
  ASSERT_TRUE(frames(3));
  EXPECT_EQ(progress.playSeconds, 59);
  platform.clockNow += 1.0;
  ASSERT_TRUE(frames(3));
  EXPECT_EQ(progress.playSeconds, 60);
}

// A damaged level file may hold a level without a start: the player stood on
// the board's corner at the game's start, which ended the level at once and
// unlocked the next one.
TEST_F(PlayLoop, ALevelWithoutAStartNeitherEndsNorMoves) {
  for (bool emptyRecord : {false, true}) {
    SCOPED_TRACE(emptyRecord ? "an empty record" : "walls and floor, no start");
    standOn(picture({{homeCell, '.'}}));
    board.playerX = board.playerY = 7;  // no cell's origin: no start is stored
    storeBoardAsLevel(game.currentLevel);
    if (emptyRecord) plainLevelLines.clear();
    media.write("dataB.txt", "");
    board.playerX = board.playerY = 0;  // where a new process has it
    game.levelLoaded = false;
    int unlocked = game.unlockedLevel, level = game.currentLevel;
    I_SetKey(ALLEGRO_KEY_LEFT, true);
    ASSERT_TRUE(frames(60));  // short of the 81 frames after which a result screen would wait
    I_ReleaseAllKeys();
    EXPECT_EQ(run.fadeCounter, 0);
    EXPECT_EQ(run.stepProgress, 0);
    EXPECT_TRUE(game.levelLoaded);
    EXPECT_EQ(game.currentLevel, level);
    EXPECT_EQ(game.unlockedLevel, unlocked);
    EXPECT_EQ(media.read("dataB.txt"), "") << "no result screen, no save";
  }
}

// Escape leaves the reset dialog as N does; held on for many frames it must
// not end the game the dialog returned to. Only a new press does.
TEST_F(PlayLoop, EscapeThatLeavesTheResetDialogDoesNotEndTheGame) {
  standOn(picture({{homeCell, '@'}}));
  platform.drawing = false;
  int level = game.currentLevel;
  progress.bestMugs[1] = 3;
  platform.mouse.x = 500;  // on the menu's reset item
  platform.mouse.y = 390;
  scriptInput([](int poll) {
    I_SetKey(ALLEGRO_KEY_M, poll == 1);
    platform.mouse.buttons = poll == 2 ? 1 : 0;
    if (poll == 5) I_SetKey(ALLEGRO_KEY_ESCAPE, true);
  });
  ASSERT_TRUE(frames(1));  // the menu, the dialog and the Escape, all inside this frame
  ASSERT_EQ(pollsSoFar(), 5);
  EXPECT_TRUE(frames(50)) << "the Escape that left the dialog ended the game";
  EXPECT_EQ(game.currentLevel, level);
  EXPECT_TRUE(game.levelLoaded);
  EXPECT_EQ(progress.bestMugs[1], 3);
  I_SetKey(ALLEGRO_KEY_ESCAPE, false);
  ASSERT_TRUE(frames(1));
  I_SetKey(ALLEGRO_KEY_ESCAPE, true);
  ASSERT_TRUE(frames(1));
  EXPECT_FALSE(frames(1));
  platform.beforeInputRead = nullptr;
}

// Each press of F11 flips between window and full screen, once however long
// it is held, and the close event is watched on every new display.
TEST_F(PlayLoop, F11TogglesFullScreenOncePerPressAndWatchesTheNewDisplay) {
  standOn(picture({{homeCell, '@'}}));
  for (int mode : {1, 0, 1}) {
    I_SetKey(ALLEGRO_KEY_F11, true);
    ASSERT_TRUE(frames(1));
    ASSERT_EQ(displayShape().fullScreen, mode == 1);
    ASSERT_NE(gameDisplay(), nullptr);
    EXPECT_TRUE(al_is_event_source_registered(playSession.eventQueue, al_get_display_event_source(gameDisplay())));
    // Held on: every further frame shows exactly one picture, no more switching.
    ALLEGRO_DISPLAY* display = gameDisplay();
    long flips = platform.flips;
    ASSERT_TRUE(frames(3));
    EXPECT_EQ(platform.flips - flips, 3);
    EXPECT_EQ(gameDisplay(), display);
    EXPECT_EQ(displayShape().fullScreen, mode == 1);
    I_SetKey(ALLEGRO_KEY_F11, false);
    ASSERT_TRUE(frames(1));
  }
}

}  // namespace
