/*
 * Tests the menu, level grid, reset dialog and page screens in two ways. Pure functions that map a
 * point, key state or focus move to an item or action are checked against tables of edge cases.
 * The screens themselves run inside a ScreenTest with input scripted poll by poll: the callback
 * gets each poll's number and may change keys or the mouse, and a change made at one poll is seen
 * at the next. pointerBeforeNextPoll and keyBeforeNextPoll set what the first poll sees, and
 * pollsSoFar tells when a screen left. The cases in a test share game, progress and settings
 * state, so each case sets its fields again and calls resetInput.
 */
#include <gtest/gtest.h>

#include <allegro5/allegro.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "data/paths.h"
#include "data/progress.h"
#include "data/settings.h"
#include "data/step_bests.h"
#include "data/text_table.h"
#include "draw/screen_surface.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "play/game.h"
#include "play/ticker.h"
#include "screens/controls.h"
#include "screens/screen_kit.h"
#include "screens/screens.h"
#include "support/test_level.h"
#include "support/media_files.h"
#include "support/screen_driver.h"

// Items 61 to 69 are boxes from x 379 to 647 inclusive, starting every 40 pixels (305, 345, 385
// and so on) and 26 pixels high. For item 61 that is y 305 to 330. The 14-pixel gaps between them,
// such as y 331 to 344, give 0.
TEST(MenuBoxes, ItemBoxesAtTheirEdges) {
  struct Case {
    int x, y, expected;
  } cases[] = {
      {379, 305, 61}, {647, 330, 61}, {378, 305, 0},  {648, 305, 0},  {379, 304, 0},
      {500, 331, 0},  {500, 344, 0},  {500, 345, 62}, {500, 370, 62}, {500, 385, 63},
      {500, 425, 64}, {500, 450, 64}, {500, 465, 65}, {647, 490, 65}, {500, 491, 0},
      {500, 504, 0},  {379, 505, 66}, {647, 530, 66}, {500, 531, 0},  {500, 545, 67}, {647, 570, 67},
      {500, 571, 0},  {500, 585, 68}, {647, 610, 68}, {500, 611, 0},  {500, 625, 69}, {647, 650, 69},
      {500, 651, 0},
  };
  // The point is printed so a failing row can be found in the table.
  for (const Case& c : cases) EXPECT_EQ(menuItemAt(c.x, c.y), c.expected) << c.x << "," << c.y;
}

// Answer 104 holds x 401 to 459 and 105 holds x 571 to 629, both for y 411 to 434. Every edge
// probed one pixel out gives 0, as does the gap at x 512.
TEST(MenuBoxes, ResetAnswerBoxesAtTheirEdges) {
  struct Case {
    int x, y, expected;
  } cases[] = {
      {401, 411, 104}, {459, 434, 104}, {400, 420, 0}, {460, 420, 0},   {430, 410, 0}, {430, 435, 0},
      {571, 411, 105}, {629, 434, 105}, {570, 420, 0}, {630, 420, 0},   {600, 410, 0}, {512, 420, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(resetAnswerAt(c.x, c.y), c.expected) << c.x << "," << c.y;
}

// With width 100 and the centre at 512 the ends are 462 and 562, and x must lie strictly between
// them. The top row 628 is outside and the bottom row 649 inside. For width 101, x 463 is still
// the first inside; width 0 holds nothing.
TEST(MenuBoxes, CentredLabelBoxExcludesItsLeftEndAndTop) {
  struct Case {
    int width, x, y;
    bool inside;
  } cases[] = {
      {100, 462, 640, false}, {100, 463, 640, true}, {100, 561, 640, true}, {100, 562, 640, false},
      {101, 463, 640, true},  {101, 561, 640, true}, {101, 562, 640, false}, {100, 500, 628, false},
      {100, 500, 629, true},  {100, 500, 649, true}, {100, 500, 650, false}, {0, 512, 640, false},
  };
  // 628 and 649 are the label's top and bottom rows.
  for (const Case& c : cases)
    EXPECT_EQ(labelBoxHolds(c.width, 628, 649, c.x, c.y), c.inside) << c.width << ": " << c.x << "," << c.y;
}

// Enter wins over any click. A click on item 63 wins over Escape, but Escape wins over a click on
// the quit item 65. A button value of 0 never acts, and 3 (both buttons) counts as no click.
TEST(MenuActions, InTheOrderTheMenuTestsThem) {
  struct Case {
    bool enter, escape;
    int hover, buttons;
    MenuAction expected;
  } cases[] = {
      {false, false, 0, 0, MenuAction::stay},
      {true, false, 0, 0, MenuAction::backToLevel},
      {false, false, 61, 1, MenuAction::backToLevel},
      {false, false, 62, 1, MenuAction::levelGrid},
      {false, false, 63, 1, MenuAction::resetDialog},
      {false, false, 64, 1, MenuAction::about},
      {false, false, 65, 1, MenuAction::quit},
      {false, false, 66, 1, MenuAction::switchLanguage},
      {false, false, 66, 0, MenuAction::stay},
      {false, false, 67, 1, MenuAction::keys},
      {false, false, 68, 1, MenuAction::pad},
      {false, false, 69, 1, MenuAction::stuckWarning},
      {false, false, 70, 1, MenuAction::editor},
      {false, false, 69, 0, MenuAction::stay},
      {false, true, 0, 0, MenuAction::about},
      {false, false, 65, 3, MenuAction::stay},  // both buttons: no click
      {false, false, 62, 0, MenuAction::stay},  // hover alone
      {true, false, 65, 1, MenuAction::backToLevel},
      {false, true, 63, 1, MenuAction::resetDialog},
      {false, true, 65, 1, MenuAction::about},
  };
  for (const Case& c : cases)
    EXPECT_EQ(menuActionFor(c.enter, c.escape, c.hover, c.buttons), c.expected)
        << c.enter << c.escape << " " << c.hover << "/" << c.buttons;
}

// A level below the unlocked one is finished, the unlocked one is current, and anything above it
// is locked. With unlocked 51, every level through 50 reads as finished.
TEST(LevelGridCells, StatesAndHitBoxes) {
  struct Case {
    int level, unlocked;
    GridCell expected;
  } cases[] = {
      {1, 1, GridCell::current},   {2, 1, GridCell::locked},    {4, 9, GridCell::finished},
      {9, 9, GridCell::current},   {10, 9, GridCell::locked},   {50, 50, GridCell::current},
      {50, 51, GridCell::finished}, {1, 51, GridCell::finished},
  };
  for (const Case& c : cases) EXPECT_EQ(gridCellState(c.level, c.unlocked), c.expected) << c.level << "/" << c.unlocked;
  // The drawn cells and the poll's hit boxes must agree, corner to corner.
  for (int n = 1; n <= 50; ++n) {
    // Each level's cell origin, from which its hit box is measured.
    int x = gridCellX(n), y = gridCellY(n);
    // The hit box starts 4 pixels right of the origin and 1 pixel down.
    EXPECT_EQ(hoverTargetAt(x + 4, y + 1), n);
    // The box ends at x+82 and y+69, so it spans 79 by 69 pixels.
    EXPECT_EQ(hoverTargetAt(x + 82, y + 69), n);
    // One pixel left of the box, or one row above it, must not hit.
    EXPECT_NE(hoverTargetAt(x + 3, y + 1), n);
    EXPECT_NE(hoverTargetAt(x + 4, y), n);
  }
}

namespace {

// Lets go of every mouse button at poll `at`, so a button held from before the screen opened is
// released at a known time.
void release(int poll, int at) {
  if (poll == at) platform.mouse.buttons = 0;
}

}  // namespace

// Every test starts at level 30 with 30 unlocked and the level loaded, so a choice or a reset
// shows as these fields moving away from 30.
class MenuScreens : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    game.currentLevel = game.unlockedLevel = game.campaignLevel = 30;
    game.levelLoaded = true;
    game.chosenFromGrid = false;
  }
};

TEST_F(MenuScreens, TheClickThatOpensTheGridNeverChoosesALevel) {
  // (500, 360) is item 1 of the menu and, on the grid, the open level 25.
  ASSERT_EQ(hoverTargetAt(500, 360), 25);
  // The button is already down at the first poll, so the menu takes this click on item 62 and
  // opens the grid under the still-held button.
  pointerBeforeNextPoll(500, 360, 1);
  scriptInput([](int poll) {
    // The release comes while the grid is open, but no new press follows.
    release(poll, 8);
    if (poll == 20) I_SetKey(ALLEGRO_KEY_ENTER, true);
  });
  bool quit = false;
  runMainMenu(quit);
  // At least 20 polls means only the Enter at poll 20 ended the screens.
  EXPECT_GE(pollsSoFar(), 20);
  EXPECT_EQ(game.currentLevel, 30);
  EXPECT_FALSE(game.chosenFromGrid);
  EXPECT_TRUE(game.levelLoaded);
  EXPECT_EQ(quit, 0);
}

TEST_F(MenuScreens, GridClicksChooseOpenLevelsOnly) {
  struct Case {
    int level, unlocked;
    bool chosen;
  } cases[] = {{25, 30, true}, {30, 30, true}, {31, 30, false}, {1, 30, true}, {50, 51, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    game.currentLevel = game.campaignLevel = 30;
    game.unlockedLevel = c.unlocked;
    game.levelLoaded = true;
    game.chosenFromGrid = false;
    resetInput();
    // An offset of +40,+30 lands well inside the hit box, which spans x+4 to x+82 and y+1 to y+69.
    int x = gridCellX(c.level) + 40, y = gridCellY(c.level) + 30;
    pointerBeforeNextPoll(x, y, 0);
    // Press at 3, release at 6; the Enter at 9 ends the grid only when the click chose nothing.
    scriptInput([](int poll) {
      if (poll == 3) platform.mouse.buttons = 1;
      if (poll == 6) platform.mouse.buttons = 0;
      if (poll == 9) I_SetKey(ALLEGRO_KEY_ENTER, true);
    });
    runLevelGrid();
    EXPECT_EQ(game.currentLevel, c.chosen ? c.level : 30);
    EXPECT_EQ(game.chosenFromGrid, c.chosen ? 1 : 0);
    // A chosen level clears levelLoaded, while a refused click keeps it set.
    EXPECT_EQ(game.levelLoaded, c.chosen ? 0 : 1);
    // A chosen level returns at the click, without waiting for Enter.
    EXPECT_EQ(pollsSoFar() < 9, c.chosen);
  }
}

TEST_F(MenuScreens, ResetDialogChangesNothingUnlessConfirmed) {
  struct Case {
    const char* what;
    void (*answer)();
    bool reset;
  } cases[] = {
      {"N", [] { I_SetKey(ALLEGRO_KEY_N, true); }, false},
      {"Escape", [] { keyBeforeNextPoll(ALLEGRO_KEY_ESCAPE); }, false},
      {"click on no", [] { pointerBeforeNextPoll(600, 420, 1); }, false},
      {"T", [] { I_SetKey(ALLEGRO_KEY_T, true); }, true},
      {"Y", [] { I_SetKey(ALLEGRO_KEY_Y, true); }, true},
      {"click on yes", [] { pointerBeforeNextPoll(430, 420, 1); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Level fields and progress are set anew each case, so a confirmed reset does not carry into
    // the next case.
    game.currentLevel = game.unlockedLevel = game.campaignLevel = 30;
    game.levelLoaded = true;
    progress.bestMugs[7] = 2;
    progress.starTaken[9] = 1;
    progress.playSeconds = 4000;
    resetInput();
    // The answer is in place before the dialog's first poll, and set keys stay held.
    c.answer();
    runResetDialog();
    EXPECT_EQ(progress.bestMugs[7], c.reset ? 0 : 2);
    EXPECT_EQ(progress.starTaken[9], c.reset ? 0 : 1);
    EXPECT_EQ(progress.playSeconds, c.reset ? 0 : 4000);
    // A reset puts the current, unlocked and campaign levels back to 1.
    EXPECT_EQ(game.currentLevel, c.reset ? 1 : 30);
    EXPECT_EQ(game.unlockedLevel, c.reset ? 1 : 30);
    EXPECT_EQ(game.campaignLevel, c.reset ? 1 : 30);
    EXPECT_EQ(game.levelLoaded, c.reset ? 0 : 1);
  }
}

TEST_F(MenuScreens, AResetFollowedByQuittingSavesAFreshStart) {
  // Levels 1 to 30 get two mugs and odd levels a star, so every stored value starts non-zero
  // somewhere.
  for (int n = 1; n <= 50; ++n) progress.bestMugs[n] = n <= 30 ? 2 : 0, progress.starTaken[n] = n % 2;
  progress.starSpare = 1;
  progress.playSeconds = 9999;
  // Stores a step record of 31 for level 4, which the reset must remove.
  recordSteps(4, 31);
  // At y 390 the click falls in the box from 385 to 410, item 63, which the menu turns into the
  // reset dialog.
  pointerBeforeNextPoll(500, 390, 1);  // item 2, the reset dialog
  scriptInput([](int poll) {
    if (poll == 2) I_SetKey(ALLEGRO_KEY_T, true);
  });
  bool quit = false;
  runMainMenu(quit);
  // The files are read only after stop() has ended the game.
  stop();
  EXPECT_EQ(media.read("dataB.txt"), [] {
    std::string zeros;
    // Fifty-one zeros, each followed by a space.
    for (int i = 0; i < 51; ++i) zeros += "0 ";
    return zeros;
  }());
  EXPECT_EQ(media.read("dataC.txt"), media.read("dataB.txt"));
  EXPECT_EQ(storedUnlockedLevel(media), 1);
  EXPECT_EQ(fewestSteps(4), 0);
  // The whole steps file is printed on failure.
  EXPECT_EQ(media.read("steps.txt").find("level"), std::string::npos) << media.read("steps.txt");
}

TEST_F(MenuScreens, QuitItemAndWaysBackToTheLevel) {
  struct Case {
    const char* what;
    void (*input)();
    bool quit = false;
  } cases[] = {
      {"quit item", [] { pointerBeforeNextPoll(500, 480, 1); }, 1},
      {"back item", [] { pointerBeforeNextPoll(500, 320, 1); }, 0},
      {"Enter", [] { I_SetKey(ALLEGRO_KEY_ENTER, true); }, 0},
      {"keypad Enter", [] { I_SetKey(ALLEGRO_KEY_PAD_ENTER, true); }, 0},
      {"Escape from before", [] { keyBeforeNextPoll(ALLEGRO_KEY_ESCAPE); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    resetInput();
    c.input();
    // The empty script changes nothing after the first poll, so each case must act on what was set
    // before it.
    scriptInput([](int) {});
    bool quit = false;
    runMainMenu(quit);
    EXPECT_EQ(quit, c.quit);
    // Every way out acts on the first poll.
    EXPECT_LE(pollsSoFar(), 1);
    EXPECT_EQ(game.currentLevel, 30);
  }
}

namespace {

// The about page's panel in what the screen shows now.
std::vector<uint8_t> aboutPanelShown() {
  // Assumes 4 bytes per pixel in rows 1024 pixels wide. Row 90 starts at byte 4*(90*1024+120) =
  // 369120, and each row copies 780 pixels, or 3120 bytes. The 600 rows give 1,872,000 bytes.
  std::vector<uint8_t> all = pixelsOf(al_get_target_bitmap());
  const int width = 1024, left = 120, right = 900, top = 90, bottom = 690;
  std::vector<uint8_t> panel;
  for (int y = top; y < bottom; ++y)
    panel.insert(panel.end(), all.begin() + 4 * (y * width + left), all.begin() + 4 * (y * width + right));
  return panel;
}

}  // namespace

// A direct run of the about screen first captures its panel as the reference; Enter at poll 3 then
// leaves it.
TEST_F(MenuScreens, EscapeInTheMenuShowsTheAboutPageUntilTheNextPress) {
  std::vector<uint8_t> about;
  scriptInput([&](int poll) {
    if (poll == 3) about = aboutPanelShown(), I_SetKey(ALLEGRO_KEY_ENTER, true);
  });
  runAboutScreen();
  // Clears the Enter still held from the first run, so the menu does not see it.
  resetInput();
  std::vector<uint8_t> inMenu, whileHeld, afterRelease;
  scriptInput([&](int poll) {
    if (poll == 3) inMenu = aboutPanelShown(), I_SetKey(ALLEGRO_KEY_ESCAPE, true);
    if (poll == 8) whileHeld = aboutPanelShown();
    if (poll == 9) I_SetKey(ALLEGRO_KEY_ESCAPE, false);
    if (poll == 11) afterRelease = aboutPanelShown(), I_SetKey(ALLEGRO_KEY_ESCAPE, true);
  });
  bool quit = false;
  runMainMenu(quit);
  // Exactly 11 polls: the second Escape press ends the menu at once.
  EXPECT_EQ(pollsSoFar(), 11);
  ASSERT_FALSE(about.empty());
  EXPECT_FALSE(inMenu == about) << "the menu already looks like the about page";
  EXPECT_TRUE(whileHeld == about) << "not the about page while Escape is held";
  EXPECT_TRUE(afterRelease == about) << "not the about page between the presses";
  EXPECT_FALSE(keyHeld(ALLEGRO_KEY_ESCAPE));  // nor does the main loop see it
  EXPECT_EQ(quit, 0);
}

// The main loop ends the game on Escape, testing the state the last screen
// polled: a press that closed a screen must be used up there, held or not.
TEST_F(MenuScreens, AnEscapeThatClosesAScreenIsNotSeenAgainUntilPressedAnew) {
  struct Case {
    const char* what;
    void (*run)();
  } cases[] = {
      {"help", runHelpScreen},
      {"about", runAboutScreen},
      {"level grid", runLevelGrid},
      {"main menu", [] {
         bool quit = false;
         runMainMenu(quit);
       }},
      {"reset dialog", runResetDialog},
      {"result screen", [] {
         int mugs = 2;
         runResultScreen(board, mugs);
       }},
      {"final wait", [] { runFinalScreen(board); }},
  };
  // These cases look only at key state, not at pixels.
  platform.drawing = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game.currentLevel = game.unlockedLevel = game.campaignLevel = 30;
    // Each case gets a fresh board, which the result and final screens are given.
    setBoardWithFreeCells(20);
    resetInput();
    // Escape is down before the first poll and stays held while the screen runs.
    keyBeforeNextPoll(ALLEGRO_KEY_ESCAPE);
    c.run();
    EXPECT_FALSE(keyHeld(ALLEGRO_KEY_ESCAPE)) << "seen by the caller before its poll";
    // Another poll with the key still held must not bring the press back.
    pollInput();
    EXPECT_FALSE(keyHeld(ALLEGRO_KEY_ESCAPE)) << "seen by the caller's poll while still held";
    // Release, poll, press again, poll: only a new press may show.
    I_SetKey(ALLEGRO_KEY_ESCAPE, false);
    pollInput();
    I_SetKey(ALLEGRO_KEY_ESCAPE, true);
    pollInput();
    EXPECT_TRUE(keyHeld(ALLEGRO_KEY_ESCAPE)) << "a new press is lost";
  }
}

// A plain ScreenTest without the menu's level setup.
class PageScreens : public ScreenTest {};

TEST_F(PageScreens, HelpAndAboutLeaveByEnterOrTheBackLabelOnly) {
  struct Case {
    const char* what;
    void (*run)();
    int labelY;
  } pages[] = {{"help", runHelpScreen, 698}, {"about", runAboutScreen, 660}};
  for (const auto& page : pages) {
    SCOPED_TRACE(page.what);
    // The click that opened the page, on a top-bar button, does not close it.
    resetInput();
    // The button is held on the top bar from before the first poll and never released; only the
    // Enter at poll 5 may end the page.
    pointerBeforeNextPoll(700, 10, 1);
    scriptInput([](int poll) {
      if (poll == 5) I_SetKey(ALLEGRO_KEY_ENTER, true);
    });
    page.run();
    EXPECT_EQ(pollsSoFar(), 5);

    int y = page.labelY;
    resetInput();
    pointerBeforeNextPoll(512, y, 0);
    // The button goes down on the label at poll 4 and is never released. Moving the pointer 30
    // rows off at poll 6 would spoil a later check, so the page must leave on the press itself.
    scriptInput([y](int poll) {
      if (poll == 4) platform.mouse.buttons = 1;
      if (poll == 6) platform.mouse.y = y + 30;
    });
    page.run();
    EXPECT_EQ(pollsSoFar(), 5);  // pressed at the 4th poll, seen at the 5th
  }
}

// The menu focus wraps between 70 and 61, with next and previous moving like down and up. The grid
// moves in rows of ten and never past unlocked level 23: right from 23 wraps to 1, down from 14
// stays because 24 is locked, and up from row one stays.
TEST(MenuFocus, StepsWrapTheMenuAndReachOnlyOpenLevels) {
  struct Case {
    int (*step)(int, FocusMove);
    int from;
    FocusMove move;
    int expected;
  } cases[] = {
      {menuFocusStep, 61, FocusMove::down, 62},     {menuFocusStep, 70, FocusMove::down, 61},
      {menuFocusStep, 61, FocusMove::up, 70},       {menuFocusStep, 69, FocusMove::down, 70},       {menuFocusStep, 67, FocusMove::down, 68},       {menuFocusStep, 63, FocusMove::previous, 62},
      {menuFocusStep, 65, FocusMove::next, 66},     {gridFocusStep, 23, FocusMove::right, 1},
      {gridFocusStep, 1, FocusMove::left, 23},      {gridFocusStep, 7, FocusMove::next, 8},
      {gridFocusStep, 13, FocusMove::down, 23},     {gridFocusStep, 14, FocusMove::down, 14},
      {gridFocusStep, 23, FocusMove::up, 13},       {gridFocusStep, 5, FocusMove::up, 5},
      {resetFocusStep, 105, FocusMove::left, 104},  {resetFocusStep, 104, FocusMove::next, 105},
  };
  // These globals bound gridFocusStep; unlocked 23 is what makes 24 unreachable.
  game.unlockedLevel = 23;
  game.levelCount = 50;
  for (const Case& c : cases) EXPECT_EQ(c.step(c.from, c.move), c.expected) << c.from << " " << int(c.move);
}

namespace {

// Each key pressed at its poll and let go two polls later.
void pressAt(int poll, std::initializer_list<std::pair<int, int>> keys) {
  // Each pair is a poll number and a key.
  for (auto [at, key] : keys) {
    if (poll == at) I_SetKey(key, true);
    if (poll == at + 2) I_SetKey(key, false);
  }
}

}  // namespace

// With no mouse at all: the first arrow shows the focus, the next ones move
// it, Enter or Space chooses; a press that chose is not seen by the screen
// it opens.
TEST_F(MenuScreens, TheKeysAloneReachTheGridTheResetDialogAndTheLanguage) {
  resetInput();
  scriptInput([](int poll) {
    // The first Down shows the focus on item 61 and the second moves it to 62, the grid. In the
    // grid, the first Left shows the focus on current level 30, and Up moves it one row to 20.
    pressAt(poll, {{2, ALLEGRO_KEY_DOWN}, {6, ALLEGRO_KEY_DOWN}, {10, ALLEGRO_KEY_ENTER},  // menu: the grid
                   {20, ALLEGRO_KEY_LEFT}, {24, ALLEGRO_KEY_UP}, {28, ALLEGRO_KEY_SPACE}});  // grid: 30, 20
  });
  bool quit = false;
  runMainMenu(quit);
  EXPECT_FALSE(quit);
  EXPECT_EQ(game.currentLevel, 20);
  EXPECT_TRUE(game.chosenFromGrid);

  struct Case {
    const char* what;
    std::initializer_list<std::pair<int, int>> keys;
    bool reset;
  } cases[] = {
      {"the focus starts on No", {{2, ALLEGRO_KEY_TAB}, {6, ALLEGRO_KEY_ENTER}}, false},
      {"Yes, then chosen", {{2, ALLEGRO_KEY_RIGHT}, {6, ALLEGRO_KEY_LEFT}, {10, ALLEGRO_KEY_ENTER}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game.currentLevel = game.unlockedLevel = game.campaignLevel = 30;
    progress.playSeconds = 4000;
    resetInput();
    // The lambda keeps its own copy of the pairs and passes them to pressAt one at a time, since
    // pressAt takes a braced list.
    std::vector<std::pair<int, int>> keys(c.keys);
    scriptInput([keys](int poll) {
      for (auto [at, key] : keys) pressAt(poll, {{at, key}});
      // Without this N the dialog would wait forever; fewer than 40 polls shows the keys ended it.
      if (poll == 40) I_SetKey(ALLEGRO_KEY_N, true);  // in case the keys did nothing
    });
    runResetDialog();
    EXPECT_LT(pollsSoFar(), 40);
    EXPECT_EQ(progress.playSeconds, c.reset ? 0 : 4000);
  }

  // The fifth text line changes with the language.
  std::string before = textLine(5);
  resetInput();
  scriptInput([](int poll) {
    // Above the keys, pad, dead-end and editor items, the language item.
    pressAt(poll, {{2, ALLEGRO_KEY_UP}, {6, ALLEGRO_KEY_UP}, {10, ALLEGRO_KEY_UP}, {14, ALLEGRO_KEY_UP},
                   {18, ALLEGRO_KEY_UP}, {22, ALLEGRO_KEY_UP}, {26, ALLEGRO_KEY_ENTER}, {32, ALLEGRO_KEY_DOWN},
                   {36, ALLEGRO_KEY_DOWN}, {40, ALLEGRO_KEY_DOWN}, {44, ALLEGRO_KEY_DOWN}, {48, ALLEGRO_KEY_DOWN},
                   {52, ALLEGRO_KEY_ENTER}});  // back to the level
  });
  runMainMenu(quit);
  EXPECT_NE(textLine(5), before) << "the language item, above the keys, pad and dead-end items, switched once";
}

// The item above the editor's turns the dead-end warning off and on, and the file keeps
// it as the language is kept.
TEST_F(MenuScreens, TheDeadEndItemSwitchesTheWarningAndKeepsIt) {
  // Starts with the warning on, so the first pass turns it off and the second turns it back on.
  settings.warnStuck = 1;
  for (int warn : {0, 1}) {
    SCOPED_TRACE(warn);
    resetInput();
    scriptInput([](int poll) {
      // The first Up shows 61, then the focus moves to 70 and 69, the warning item, which Enter
      // toggles. Two Downs then go through 70 back to 61, and the last Enter returns to the level.
      pressAt(poll, {{2, ALLEGRO_KEY_UP}, {6, ALLEGRO_KEY_UP}, {10, ALLEGRO_KEY_UP}, {14, ALLEGRO_KEY_ENTER},
                     {24, ALLEGRO_KEY_DOWN}, {28, ALLEGRO_KEY_DOWN}, {32, ALLEGRO_KEY_ENTER}});
    });
    bool quit = false;
    runMainMenu(quit);
    EXPECT_EQ(settings.warnStuck, warn);
    std::string saved = readFile(gamePaths.settings);
    // The saved file carries the off state as text, and parseSettings reads it back.
    EXPECT_EQ(saved.find("warn when stuck = no") != std::string::npos, warn == 0) << saved;
    EXPECT_EQ(parseSettings(saved).warnStuck, warn);
  }
}

// The pointer moved hands back to the mouse: Enter means back to the level
// again, as it does with no focus shown.
TEST_F(MenuScreens, APointerThatMovesPutsTheFocusAway) {
  resetInput();
  scriptInput([](int poll) {
    // These two Downs leave the focus on item 62, which would open the grid.
    pressAt(poll, {{2, ALLEGRO_KEY_DOWN}, {6, ALLEGRO_KEY_DOWN}});
    // (20, 30) lies on no menu item.
    if (poll == 10) platform.mouse.x = 20, platform.mouse.y = 30;
    pressAt(poll, {{14, ALLEGRO_KEY_ENTER}});
    if (poll == 30) I_SetKey(ALLEGRO_KEY_ESCAPE, true);  // out of a grid the focus would have opened
  });
  bool quit = false;
  runMainMenu(quit);
  // Fewer than 20 polls means the menu left at the Enter, long before the Escape at poll 30.
  EXPECT_LT(pollsSoFar(), 20);
  EXPECT_EQ(game.currentLevel, 30);
  EXPECT_FALSE(game.chosenFromGrid);
}
