// The modal screens entered from the main loop.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "draw/frame_state.h"

#include "board/scoring.h"
#include "data/settings.h"
#include "data/text_lines.h"
#include "screens/controls.h"

void drawResetDialog();

// The screens the ticker runs. The menu sets quitRequested on its quit item.
std::unique_ptr<FrameState> mainMenu(bool& quitRequested);
std::unique_ptr<FrameState> levelGrid();
// The page the grid opens over itself with L or its label (My levels),
// given by the room that can play such levels; none: no way there.
void useMyLevelsPage(std::unique_ptr<FrameState> (*page)());
std::unique_ptr<FrameState> resetDialog();
std::unique_ptr<FrameState> helpScreen();
std::unique_ptr<FrameState> aboutScreen();
// Each action's keys, to bind anew one by one or all back to the defaults,
// each change saved at once; Escape hands back to the menu under it.
std::unique_ptr<FrameState> keysScreen();
// The pad's buttons likewise, bound by a press on the pad; with no pad
// connected the page says so and only shows and resets them.
std::unique_ptr<FrameState> padScreen();
// How to play, over level 1 at the first start: until any key but F11 or a click
// (play true) or the window's close button or a quit signal (false).
// F11 on the card runs switchScreen (window or full screen) and the card stays.
std::unique_ptr<FrameState> howToPlayCard(bool& play, std::function<void()> switchScreen);
// The result screen of the level just finished, and the fade or pause that
// leaves it; attemptMugs is recorded and set to 0 as the player leaves.
// stepsTakenBack: the undos of the attempt, shown on the panel; steps: the
// attempt's, shown beside the player's fewest and the stored solution's.
std::unique_ptr<FrameState> resultScreen(int& attemptMugs, int stepsTakenBack = 0, int steps = 0);
// The same for a level not the campaign's, of slots mugs, whose star comes
// at starPoints; nothing of the campaign's is read or recorded.
std::unique_ptr<FrameState> ownResultScreen(int& attemptMugs, int slots, int starPoints, int steps);
// After the last level: the ending the stars earned, then its picture until
// Escape, Enter or the close button.
std::unique_ptr<FrameState> finalScreen();

// The card's panel and rows.
constexpr int cardLeft = 222, cardRight = 802, cardTop = 170, cardBottom = 600;
constexpr int cardKeyX = 300, cardActionX = 470, cardKeysTop = cardTop + 130, cardKeyRow = 28;
// The keys the card lists: a key's name and what it does, as text lines.
struct HowToPlayKey {
  int key, action;
  Action first;  // the actions the row names: first and those after it
  int actions;
};
// The row's keys as the player bound them, in the row's own words while
// they are the default ones.
std::string howToPlayKeyLabel(const HowToPlayKey& row);
constexpr int howToPlayKeyCount = 8;
// The help page lists the same keys in a column right of its panel.
constexpr int helpKeysLeft = 822, helpKeysRight = 1018, helpKeysText = 832;
// Below the keys, the pad: a name (text line helpPadName) and its lines.
constexpr int helpPadName = 11, helpPadLines = 4;
constexpr int helpPadRowLines[helpPadLines] = {96, 97, 98, textHelpPadHelp};
// The column's room for a line, and the inner edge of the page's panel.
constexpr int helpKeysRoom = helpKeysRight - 6 - helpKeysText, helpPanelRight = 805;
// Text line n as the page shows it: those that name keys with the player's.
std::string helpLine(int n);
// The pad's line i under its name, with the player's buttons.
std::string helpPadRow(int i);
// Left of the panel, as the keys column on its right: the menus' keys, the
// pad's buttons there, and F11, which works on every screen.
constexpr int helpMenusLeft = 6, helpMenusRight = 202, helpMenusText = 16;
constexpr int helpMenusRoom = helpMenusRight - 6 - helpMenusText;
// The column's rows: the keys that move the choice, choose, go back, and F11.
constexpr int helpMenuRows = 4;
// Row i's keys, with the player's where they are bound.
std::string helpMenuKeys(int i);
// The pad's line i for the menus (stick; choose and back), with the player's buttons.
constexpr int helpMenuPadLines = 2;
std::string helpMenuPadRow(int i);
// The card's room for a row's keys, before what they do.
constexpr int cardKeysRoom = cardActionX - 8 - cardKeyX;
// The about page's key column: rows of lines 24..29, left of what they do.
constexpr int aboutKeysX = 150, aboutKeysRoom = 124;
// Row k of that column with the player's keys, cut to its room.
std::string aboutKeysRow(int k);
extern const HowToPlayKey howToPlayKeys[howToPlayKeyCount];

// The decisions of the screens, apart from their drawing.

enum class FinalSequence { allStars, plain, waitOnly };
FinalSequence finalSequenceFor(int totalStars, int currentLevel, int levelCount);

enum class MenuAction { stay, backToLevel, levelGrid, resetDialog, about, quit, switchLanguage, keys, pad, stuckWarning, editor };
constexpr int menuItemCount = 10;
// The level editor, which the play room gives the menu to open (none: the item does nothing).
extern std::unique_ptr<FrameState> (*editorScreenOf)();
// The main menu's answer to one frame's input, in the order it tests them.
MenuAction menuActionFor(bool enter, bool escapeAfterPoll, int hoverTarget, int prevMouseButtons);
// Where a focus key leads from an item: the menu's items and the reset
// dialog's answers (hover targets), the grid's open levels.
int menuFocusStep(int item, FocusMove move);
int gridFocusStep(int level, FocusMove move);
int resetFocusStep(int answer, FocusMove move);
// 61..68 for the item box holding (x, y), else 0.
int menuItemAt(int x, int y);

// The keys page: a row per action, then the defaults item below them.
constexpr int keysRowLeft = 262, keysRowRight = 762, keysNameX = 290, keysKeyX = 560, keysDefaultsY = 572;
constexpr int keysRowY(int action) { return 164 + 36 * action; }
// The row or the defaults item holding (x, y), else 0.
int keysItemAt(int x, int y);
// The focus goes down the rows to the defaults item and round again.
int keysFocusStep(int item, FocusMove move);
// The pad page: its rows where the keys page has them, the defaults item
// below the last.
constexpr int padDefaultsY = keysRowY(padActionCount) + 16;
int padItemAt(int x, int y);
int padFocusStep(int item, FocusMove move);
// The answers the pad page's swap question takes: the keys page's, and the
// pad's choose and back buttons as bound.
std::string padSwapAnswers();
// 104 (yes) or 105 (no) for the reset dialog's answer box holding (x, y), else 0.
int resetAnswerAt(int x, int y);

enum class GridCell { locked, current, finished };
GridCell gridCellState(int level, int unlockedLevel);

// The reset dialog's yes: every best, star and the clock to 0, back to level 1.
void resetAllProgress();
