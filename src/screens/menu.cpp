/*
 * Holds the main menu, the level grid and the reset dialog, each a FrameState that runs from a
 * ScreenStack. The hit-test functions turn mouse coordinates into hover ids, and the focus-step
 * functions tell KeyFocus where keyboard or pad moves go. Each tick polls input, merges mouse
 * hover and focus into input.hoverTarget, draws, and then acts on the choice. A choice that leaves
 * calls handOver with the screen's drawing function, finishes, and pushes the next screen, so that
 * screen starts over this picture. editorScreenOf and myLevelsPage are hooks: while either is
 * null, its item does nothing or is hidden.
 */
#include <allegro5/allegro_primitives.h>

#include <algorithm>

#include "data/paths.h"
#include "data/progress.h"
#include "data/settings.h"
#include "data/step_bests.h"
#include "data/text_lines.h"
#include "data/text_table.h"
#include "draw/assets.h"
#include "draw/draw.h"
#include "draw/screen_surface.h"
#include "draw/text_line.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "platform/trace.h"
#include "screens/action_keys.h"
#include "screens/controls.h"
#include "screens/language.h"
#include "screens/screen_kit.h"
#include "screens/screens.h"

// While null, choosing the editor item breaks out of the switch and the menu just shows its frame.
std::unique_ptr<FrameState> (*editorScreenOf)() = nullptr;

// Item k is hit for x in 379..647 and y in (304+40k, 330+40k]. For example, y=350 gives k=1, since
// 344<350<=370. The 14-pixel gaps between rows give hoverNone.
int menuItemAt(int x, int y) {
  if (x < 379 || x > 647) return hoverNone;
  for (int k = 0; k < menuItemCount; ++k)
    if (y > 304 + 40 * k && y <= 330 + 40 * k) return hoverMenuItem0 + k;
  return hoverNone;
}

// Both answers share the row y in (410, 434]. Yes spans x 401..459 and No spans 571..629, around
// the words drawn at x 430 and 590.
int resetAnswerAt(int x, int y) {
  if (y <= 410 || y > 434) return hoverNone;
  if (x >= 401 && x <= 459) return hoverResetYes;
  if (x >= 571 && x <= 629) return hoverResetNo;
  return hoverNone;
}

// The tests run in order and the first one that matches wins, so Enter returns to the level even
// while Escape is also reported. A click counts only when the hovered item is k and the button
// state is exactly 1.
MenuAction menuActionFor(bool enter, bool escapeAfterPoll, int hoverTarget, int prevMouseButtons) {
  auto click = [&](int k) { return hoverTarget == hoverMenuItem0 + k && prevMouseButtons == 1; };
  if (enter || click(0)) return MenuAction::backToLevel;
  if (click(1)) return MenuAction::levelGrid;
  if (click(2)) return MenuAction::resetDialog;
  // Escape after the poll opens the about page; the press is used up there,
  // so the page stays until the next one.
  if (escapeAfterPoll || click(3)) return MenuAction::about;
  if (click(4)) return MenuAction::quit;
  if (click(5)) return MenuAction::switchLanguage;
  if (click(6)) return MenuAction::keys;
  if (click(7)) return MenuAction::pad;
  if (click(8)) return MenuAction::stuckWarning;
  if (click(9)) return MenuAction::editor;
  return MenuAction::stay;
}

// For example, with unlocked level 7: level 3 is finished, 7 is current and 8 is locked.
GridCell gridCellState(int level, int unlockedLevel) {
  if (level > unlockedLevel) return GridCell::locked;
  return level == unlockedLevel ? GridCell::current : GridCell::finished;
}

// Clears the stored progress and step bests, then puts every level counter back to 1 and marks the
// level as not loaded.
void resetAllProgress() {
  resetProgress();
  resetStepBests();
  game.unlockedLevel = 1;
  game.currentLevel = 1;
  game.levelLoaded = false;
  game.campaignLevel = 1;
}

// Up and left act as previous; down and right act as next. Going back adds n-1 instead of
// subtracting 1, so the modulo never sees a negative value: with n items, back from the first
// gives (0+n-1)%n = n-1, the last.
int menuFocusStep(int item, FocusMove move) {
  int k = item - hoverMenuItem0;
  bool back = move == FocusMove::previous || move == FocusMove::up || move == FocusMove::left;
  return hoverMenuItem0 + (k + (back ? menuItemCount - 1 : 1)) % menuItemCount;
}

// top is capped at levelCount, so once the unlocked level runs past the end, focus stops at the
// last level. Next wraps from top to 1 and previous wraps from 1 to top; for example, with top 23,
// right from 23 gives 1. Down stays put when the level ten below is beyond top.
int gridFocusStep(int level, FocusMove move) {
  int top = std::min(game.unlockedLevel, game.levelCount);
  switch (move) {
    case FocusMove::next:
    case FocusMove::right: return level < top ? level + 1 : 1;
    case FocusMove::previous:
    case FocusMove::left: return level > 1 ? level - 1 : top;
    // A row of the grid is ten levels; locked ones are never reached.
    case FocusMove::up: return level > 10 ? level - 10 : level;
    case FocusMove::down: return level + 10 <= top ? level + 10 : level;
    case FocusMove::none: break;
  }
  return level;
}

// The move is ignored: every step switches to the other answer.
int resetFocusStep(int answer, FocusMove) { return answer == hoverResetYes ? hoverResetNo : hoverResetYes; }

namespace {

// The language, keys, pad, dead-end and editor items stand below the quit item; the frame grows by their rows.
constexpr int languageRow = 40, keysRow = 40, padRow = 40, stuckRow = 40, editorRow = 40;
// Five rows of 40 make 200 pixels, added to the height of each frame layer and of the item panel.
constexpr int addedRows = languageRow + keysRow + padRow + stuckRow + editorRow;

// Three patches, each inset 3 px from the last, draw the bordered frame. A 305x2 strip then
// underlines the title.
void drawMenuFrame() {
  drawSheetPatch(50, 585, 5, 5, 328, 246, 370, 276 + addedRows);
  drawSheetPatch(30, 585, 5, 5, 331, 249, 364, 270 + addedRows);
  drawSheetPatch(0, 585, 5, 5, 334, 252, 358, 264 + addedRows);
  drawSheetPatch(5, 5, 2, 2, 360, 286, 305, 2);
  drawTextLine(assets.fontBold22, al_map_rgb(100, 222, 222), 515, 256, ALLEGRO_ALIGN_CENTRE, 4);
}

// The highlight patch goes under the text. Each item is drawn in its base colour, then drawn again
// brighter when it is the hovered one. A hover id outside the item range highlights nothing. Row k
// sits at y=306+40k, the same rows menuItemAt tests.
void drawMenuItems(int hovered) {
  drawSheetPatch(50, 585, 5, 5, 360, 298, 306, 204 + addedRows);
  int k = hovered - hoverMenuItem0;
  bool anyHovered = k >= 0 && k < menuItemCount;
  if (anyHovered) drawSheetPatch(20, 585, 5, 5, 378, 304 + 40 * k, 270, 28);
  for (int i = 0; i < 4; ++i) {
    drawTextLine(assets.fontBold22, al_map_rgb(150, 150, 150), 512, 306 + 40 * i, ALLEGRO_ALIGN_CENTRE, 5 + i);
    if (i == k) drawTextLine(assets.fontBold22, al_map_rgb(200, 200, 200), 512, 306 + 40 * i, ALLEGRO_ALIGN_CENTRE, 5 + i);
  }
  drawTextLine(assets.fontBold22, al_map_rgb(188, 22, 22), 512, 466, ALLEGRO_ALIGN_CENTRE, 9);
  if (k == 4) drawTextLine(assets.fontBold22, al_map_rgb(244, 44, 44), 512, 466, ALLEGRO_ALIGN_CENTRE, 9);
  drawTextLine(assets.fontBold22, al_map_rgb(100, 170, 200), 512, 506, ALLEGRO_ALIGN_CENTRE, 115);
  if (k == 5) drawTextLine(assets.fontBold22, al_map_rgb(160, 220, 244), 512, 506, ALLEGRO_ALIGN_CENTRE, 115);
  drawTextLine(assets.fontBold22, al_map_rgb(100, 170, 200), 512, 546, ALLEGRO_ALIGN_CENTRE, 23);
  if (k == 6) drawTextLine(assets.fontBold22, al_map_rgb(160, 220, 244), 512, 546, ALLEGRO_ALIGN_CENTRE, 23);
  drawTextLine(assets.fontBold22, al_map_rgb(100, 170, 200), 512, 586, ALLEGRO_ALIGN_CENTRE, helpPadName);
  if (k == 7) drawTextLine(assets.fontBold22, al_map_rgb(160, 220, 244), 512, 586, ALLEGRO_ALIGN_CENTRE, helpPadName);
  // The label shows the setting's current state, so it changes on the frame after switching.
  int stuck = settings.warnStuck ? textStuckWarnOn : textStuckWarnOff;
  drawTextLine(assets.fontBold22, al_map_rgb(100, 170, 200), 512, 626, ALLEGRO_ALIGN_CENTRE, stuck);
  if (k == 8) drawTextLine(assets.fontBold22, al_map_rgb(160, 220, 244), 512, 626, ALLEGRO_ALIGN_CENTRE, stuck);
  drawTextLine(assets.fontBold22, al_map_rgb(100, 170, 200), 512, 666, ALLEGRO_ALIGN_CENTRE, textEditorMenuItem);
  if (k == 9) drawTextLine(assets.fontBold22, al_map_rgb(160, 220, 244), 512, 666, ALLEGRO_ALIGN_CENTRE, textEditorMenuItem);
}

// The menu's dead-end item: the word over the board on or off, at once and kept.
void switchStuckWarning() {
  // Toggled and saved at once; if saving fails, the toggle still holds for this run and only a
  // warning is logged.
  settings.warnStuck = !settings.warnStuck;
  if (!saveSettings()) I_Warning("cannot save the dead-end warning to %s", gamePaths.settings.c_str());
  I_Trace("warn when stuck %s", settings.warnStuck ? "yes" : "no");
}

// Each cell draws its base, then its state overlay, then, for open levels, the empty slot strip
// and the earned mugs over it at 15 px each; for example, 2 best mugs give a 30 px strip. The star
// shows whenever starTaken is set, even on a locked cell.
void drawGridCell(int n) {
  int x = gridCellX(n), y = gridCellY(n);
  GridCell state = gridCellState(n, game.unlockedLevel);
  bool open = state != GridCell::locked;
  drawSheetRegion(440, 590, 85, 70, x, y);
  switch (state) {
    case GridCell::locked: drawSheetRegion(698, 590, 86, 76, x, y); break;
    case GridCell::current: drawSheetRegion(612, 590, 86, 70, x, y); break;
    case GridCell::finished: drawSheetRegion(526, 590, 86, 70, x, y); break;
  }
  // The empty strip is 45 px for levels 1 to 20 and 75 px beyond, 15 px per slot.
  if (open) drawSheetRegion(0, 688, n <= 20 ? 45 : 75, 13, x + 6, y - 3);
  int grey = open ? 180 : 111;
  if (I_Drawing())
    al_draw_textf(assets.fontBold30, al_map_rgb(grey, grey, grey), x + 40, y + 16, ALLEGRO_ALIGN_CENTRE, "%d", n);
  // With stored mug counts above zero only.
  if (open && progress.bestMugs[n] > 0) drawSheetRegion(0, 702, 15 * progress.bestMugs[n], 13, x + 6, y - 3);
  if (progress.starTaken[n] > 0) drawSheetRegion(99, 686, 26, 26, x + 55, y + 48);
}

// The background patch is drawn before the I_Drawing check; everything after it waits on that
// check. All fifty cells are drawn whatever game.levelCount is.
void drawGridPage() {
  drawSheetPatch(0, 585, 5, 5, 40, 80, 941, 610);
  if (!I_Drawing()) return;
  al_draw_rectangle(47, 87, 975, 684, al_map_rgb(0, 122, 0), 3);
  drawTextLine(assets.fontBold22, al_map_rgb(80, 180, 180), 512, 99, ALLEGRO_ALIGN_CENTRE, 6);
  al_draw_text(assets.fontBold22, al_map_rgb(80, 120, 80), 90, 120, ALLEGRO_ALIGN_CENTRE, "6x9");
  al_draw_text(assets.fontBold22, al_map_rgb(80, 120, 80), 90, 320, ALLEGRO_ALIGN_CENTRE, "8x11");
  for (int n = 1; n <= 50; ++n) drawGridCell(n);
}

// The click that chose the menu item must not also choose a level.
class ButtonRelease : public FrameState {
 public:
  // Polls until no mouse button is down, then finishes. Each of its frames asks only for a 1 ms
  // rest.
  FrameEnd tick(ScreenStack&) override {
    pollInput();
    if (input.prevMouseButtons == 0) finish();
    return FrameEnd::restOnly(0.001);
  }
};

// The box width comes from the back label's text width, with y from 628 to 649 around the label
// drawn at 630.
bool overGridBackLabel() {
  return labelBoxHolds(textLineWidth(assets.fontRegular20, 5), 628, 649, input.prevMouseX, input.prevMouseY);
}

// While null, the grid has no my-levels label, and neither L nor a click opens anything.
std::unique_ptr<FrameState> (*myLevelsPage)() = nullptr;

constexpr int myLevelsLabelY = 655;

// Short-circuits on a null page, so no hover is ever reported for a hidden label. The box spans y
// 653 to 676.
bool overMyLevelsLabel() {
  return myLevelsPage && labelBoxHolds(textLineWidth(assets.fontRegular20, textGridMyLevels), myLevelsLabelY - 2,
                                       myLevelsLabelY + 21, input.prevMouseX, input.prevMouseY);
}

void drawMyLevelsLabel() {
  if (!myLevelsPage) return;
  int grey = overMyLevelsLabel() ? 220 : 160;
  drawTextLine(assets.fontRegular20, al_map_rgb(grey, grey, 120), 512, myLevelsLabelY, ALLEGRO_ALIGN_CENTRE,
               textGridMyLevels);
}

// The hover frame is drawn only around an unlocked cell, 3 px outside it on each side.
void drawGridScreen() {
  drawGridPage();
  drawMyLevelsLabel();
  int h = input.hoverTarget;
  if (h >= 1 && h <= game.unlockedLevel) drawSheetRegion(340, 590, 92, 76, gridCellX(h) - 3, gridCellY(h) - 3);
  drawTextLine(assets.fontRegular20, al_map_rgb(180, 180, 180), 512, 630, ALLEGRO_ALIGN_CENTRE, 5);
  if (overGridBackLabel())
    drawTextLine(assets.fontRegular20, al_map_rgb(220, 220, 220), 512, 630, ALLEGRO_ALIGN_CENTRE, 5);
}

// Passes the grid's drawing to whatever follows, so the next screen starts over the grid's
// picture.
void leaveGrid() { handOver(drawGridScreen); }

// Once the unlocked level passes levelCount, the items are drawn without the outer frame.
void drawMenu() {
  if (game.unlockedLevel <= game.levelCount) drawMenuFrame();
  drawMenuItems(input.hoverTarget);
}

void drawResetScreen() {
  drawResetDialog();
  if (input.hoverTarget == hoverResetYes)
    drawTextLine(assets.fontBold22, al_map_rgb(222, 222, 222), 430, 410, ALLEGRO_ALIGN_CENTRE, 78);
  if (input.hoverTarget == hoverResetNo)
    drawTextLine(assets.fontBold22, al_map_rgb(222, 222, 222), 590, 410, ALLEGRO_ALIGN_CENTRE, 79);
}

}  // namespace

namespace {

class LevelGrid : public FrameState {
 public:
  void enter(ScreenStack& stack) override { stack.push(std::make_unique<ButtonRelease>()); }

  FrameEnd tick(ScreenStack& stack) override {
    if (takeBack()) return leave(stack);
    pollInput();
    focus_.update();
    if (focus_.shown()) input.hoverTarget = focus_.item();
    drawGridScreen();
    int h = input.hoverTarget;
    // A keyboard or pad choice uses the focused level, already copied into hoverTarget above. A
    // click counts only on an unlocked cell. chosenFromGrid is kept until recordResult passes it
    // to chooseNextLevel and clears it.
    if (focus_.chosen() || (h >= 1 && h <= game.unlockedLevel && clicked(h))) {
      game.currentLevel = h;
      game.levelLoaded = false;
      game.chosenFromGrid = true;
      finish();
      return FrameEnd::none();
    }
    // Clicking the back label leaves the same way back or Enter does: the level fades in again.
    if (overGridBackLabel()) {
      input.hoverTarget = hoverBackLabel;
      if (clicked(hoverBackLabel)) return leave(stack);
    }
    if (overMyLevelsLabel()) input.hoverTarget = hoverMyLevelsLabel;
    // The page opens above the grid, which keeps running once the page finishes.
    if (myLevelsPage && (takeKey(ALLEGRO_KEY_L) || clicked(hoverMyLevelsLabel))) {
      stack.push(myLevelsPage());
      return FrameEnd::none();
    }
    // Enter is tested only after a level choice, so Enter used as the focus's choose key still
    // picks a level.
    if (enterHeld()) return leave(stack);
    return FrameEnd::shownThenWait();
  }

 private:
  // The order matters: the picture is handed over before the grid finishes and the fade is pushed.
  FrameEnd leave(ScreenStack& stack) {
    leaveGrid();
    finish();
    stack.push(levelFade(stack.scene()));
    return FrameEnd::none();
  }

  ScreenScope scope_;
  TraceScreen traced_{"grid"};
  // Starts on the level being played.
  KeyFocus focus_{std::clamp(game.currentLevel, 1, std::max(1, std::min(game.unlockedLevel, game.levelCount))),
                  gridFocusStep};
};

class ResetDialog : public FrameState {
 public:
  void enter(ScreenStack& stack) override { stack.push(screenTransition(stack.scene())); }

  FrameEnd tick(ScreenStack& stack) override {
    // Escape must never confirm wiping all progress: it leaves like N.
    if (takeBack()) return leave();
    pollInput();
    if (int answer = resetAnswerAt(input.prevMouseX, input.prevMouseY)) input.hoverTarget = answer;
    focus_.update();
    if (focus_.shown()) input.hoverTarget = focus_.item();
    drawResetScreen();
    bool chosen = focus_.chosen();
    // No is tested before Yes, so a frame with both answers down keeps the progress.
    if (keyHeld(ALLEGRO_KEY_N) || clicked(hoverResetNo) || (chosen && focus_.item() == hoverResetNo)) return leave();
    // T for "tak", Y for "yes": the answer the player reads.
    if (keyHeld(ALLEGRO_KEY_T) || keyHeld(ALLEGRO_KEY_Y) || clicked(hoverResetYes) ||
        (chosen && focus_.item() == hoverResetYes)) {
      // After wiping, the dialog's picture is handed over and level 1 fades in below it.
      resetAllProgress();
      handOver(drawResetScreen);
      finish();
      stack.push(levelFade(stack.scene()));
      return FrameEnd::none();
    }
    return FrameEnd::shownThenWait();
  }

 private:
  FrameEnd leave() {
    finish();
    return FrameEnd::none();
  }

  ScreenScope scope_;
  TraceScreen traced_{"reset-dialog"};
  // Starts on No: a stray Enter must not wipe the progress.
  KeyFocus focus_{hoverResetNo, resetFocusStep};
};

class MainMenu : public FrameState {
 public:
  // Holds a reference to the caller's flag, so that flag must outlive the menu.
  explicit MainMenu(bool& quitRequested) : quitRequested_(quitRequested) {}

  void enter(ScreenStack& stack) override { stack.push(screenTransition(stack.scene())); }

  FrameEnd tick(ScreenStack& stack) override {
    // The frame in which the language changed ends once the button is up.
    if (languageSwitched_) {
      languageSwitched_ = false;
      return FrameEnd::shownThenWait();
    }
    // Back closes the menu and fades the level in again.
    if (takeBack()) {
      handOver(drawMenu);
      return leaveFor(stack, levelFade(stack.scene()));
    }
    pollInput();
    // The mouse replaces hoverTarget only over an item; elsewhere the previous target stands.
    if (int item = menuItemAt(input.prevMouseX, input.prevMouseY)) input.hoverTarget = item;
    focus_.update();
    if (focus_.shown()) input.hoverTarget = focus_.item();
    drawMenu();
    // A chosen item acts as a click on it would.
    MenuAction action = focus_.chosen() ? menuActionFor(false, false, focus_.item(), 1)
                                        : menuActionFor(enterHeld(), backHeld(), input.hoverTarget,
                                                        input.prevMouseButtons);
    // What comes next starts over the menu's picture.
    if (action != MenuAction::stay && action != MenuAction::switchLanguage && action != MenuAction::stuckWarning)
      handOver(drawMenu);
    switch (action) {
      case MenuAction::backToLevel: return leaveFor(stack, levelFade(stack.scene()));
      case MenuAction::levelGrid: return leaveFor(stack, levelGrid());
      case MenuAction::resetDialog: return leaveFor(stack, resetDialog());
      case MenuAction::about:
        takeBack();
        return leaveFor(stack, aboutScreen());
      case MenuAction::quit:
        // The flag is set before the fade, and the caller reads it after the menu leaves.
        quitRequested_ = true;
        return leaveFor(stack, levelFade(stack.scene()));
      case MenuAction::keys:
        // The page opens over the menu, which goes on once it closes.
        stack.push(keysScreen());
        return FrameEnd::none();
      case MenuAction::pad:
        stack.push(padScreen());
        return FrameEnd::none();
      case MenuAction::editor:
        if (!editorScreenOf) break;
        // The editor opens over the menu, which goes on once it is left.
        stack.push(editorScreenOf());
        return FrameEnd::none();
      case MenuAction::switchLanguage:
        switchLanguage();
        languageSwitched_ = true;
        stack.push(std::make_unique<ButtonRelease>());
        return FrameEnd::none();
      // Reuses languageSwitched_, so the tick after ButtonRelease finishes only shows the redrawn
      // menu.
      case MenuAction::stuckWarning:
        switchStuckWarning();
        languageSwitched_ = true;
        stack.push(std::make_unique<ButtonRelease>());
        return FrameEnd::none();
      case MenuAction::stay: break;
    }
    return FrameEnd::shownThenWait();
  }

 private:
  // Finishes first, then pushes the next screen, and ends the frame without showing.
  FrameEnd leaveFor(ScreenStack& stack, std::unique_ptr<FrameState> next) {
    finish();
    stack.push(std::move(next));
    return FrameEnd::none();
  }

  ScreenScope scope_;
  TraceScreen traced_{"menu"};
  bool& quitRequested_;
  bool languageSwitched_ = false;
  KeyFocus focus_{hoverMenuItem0, menuFocusStep};
};

}  // namespace

// Each call makes a fresh grid, with focus starting from the current level.
std::unique_ptr<FrameState> levelGrid() { return std::make_unique<LevelGrid>(); }

// Passing null hides the grid's my-levels label again.
void useMyLevelsPage(std::unique_ptr<FrameState> (*page)()) { myLevelsPage = page; }

// The box is sized from the question's width: h is half that width and e = h+30. The outer patch
// is 2e wide and centred on 512, and the two inner patches are each inset 2 px per side. For
// example, a width of 300 gives h=150 and e=180, so the outer patch spans x 332 to 692.
void drawResetDialog() {
  if (!I_Drawing()) return;
  int h = textLineWidth(assets.fontBold22, 77) / 2;
  int e = h + 30;
  drawSheetPatch(50, 585, 5, 5, 512 - e, 335, 2 * e, 115);
  drawSheetPatch(70, 585, 5, 5, 514 - e, 337, 2 * h + 56, 111);
  drawSheetPatch(0, 585, 5, 5, 516 - e, 339, 2 * h + 52, 107);
  drawTextLine(assets.fontBold22, al_map_rgb(200, 222, 222), 512, 350, ALLEGRO_ALIGN_CENTRE, 77);
  drawTextLine(assets.fontBold22, al_map_rgb(200, 222, 222), 512, 375, ALLEGRO_ALIGN_CENTRE, 83);
  drawTextLine(assets.fontBold22, al_map_rgb(255, 2, 2), 430, 410, ALLEGRO_ALIGN_CENTRE, 78);
  drawTextLine(assets.fontBold22, al_map_rgb(255, 2, 2), 590, 410, ALLEGRO_ALIGN_CENTRE, 79);
}

std::unique_ptr<FrameState> resetDialog() { return std::make_unique<ResetDialog>(); }

std::unique_ptr<FrameState> mainMenu(bool& quitRequested) { return std::make_unique<MainMenu>(quitRequested); }
