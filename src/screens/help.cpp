#include "data/text_lines.h"
#include "data/text_table.h"
#include "draw/assets.h"
#include "draw/draw.h"
#include "draw/screen_surface.h"
#include "draw/text_line.h"
#include "platform/platform.h"
#include "platform/trace.h"
#include "screens/action_keys.h"
#include "screens/screen_kit.h"
#include "screens/screens.h"

namespace {

// One entry of the page: tile pictures in a row from x = 250, 55 apart; the
// name, the first description line beside it and the second one below.
struct HelpEntry {
  int top;            // y of the pictures
  int codes[4];       // tile codes shown, 0 ends the list
  int nameLine;       // the name; its description lines follow it
  int nameX;
  int descriptionX;   // x of the first description line
  int lines;          // description lines: 1 or 2
};

}  // namespace

std::string helpLine(int n) {
  if (n == 102) return textLineWithKeys(n, keysLabel(Action::hint, 1, textLine(119)));
  if (n == 106) return textLineWithKeys(n, keysLabel(Action::undo, 1, textLine(textUndoKeysWords)));
  return textLine(n);
}

// The pad's default buttons named as the common layout prints them; once
// the player chose others, by their numbers.
std::string helpPadRow(int i) {
  const PadBindings& b = padBindings;
  if (i == 0 || b.buttons == defaultPadBindings().buttons) return textLine(helpPadRowLines[i]);
  auto button = [&](PadAction a) { return b.buttons[int(a)]; };
  if (i == 1) return formatTextLine(textLine(textPadUndoRestart), {button(PadAction::undo), button(PadAction::restart)});
  if (i == 2) return formatTextLine(textLine(textPadMenuHint), {button(PadAction::menu), button(PadAction::hint)});
  return formatTextLine(textLine(textPadHelp), {button(PadAction::help)});
}

std::string helpMenuPadRow(int i) {
  const PadBindings& b = padBindings;
  if (i == 0) return textLine(textHelpPadMove);
  if (b.buttons == defaultPadBindings().buttons) return textLine(textHelpPadChooseBack);
  return formatTextLine(textLine(textPadChooseBack),
                        {b.buttons[int(PadAction::choose)], b.buttons[int(PadAction::back)]});
}

// The menus move their choice with the walking keys as well as Tab, and go
// back with the quit keys.
std::string helpMenuKeys(int i) {
  if (i == 0) return textLineWithKeys(textHelpMoveKeys, keysLabel(Action::walkUp, 4, textLine(24)));
  if (i == 1) return textLine(textHelpChooseKeys);
  if (i == 2) return keysLabel(Action::quit, 1, textLine(29));
  return keysLabel(Action::fullScreen, 1, textLine(28));
}

namespace {

constexpr HelpEntry entries[] = {
    {128, {10}, 47, 310, 430, 2},               // mug
    {190, {12}, 50, 310, 415, 2},               // cage key
    {252, {5}, 53, 310, 370, 1},                // exit key
    {314, {17, 18}, 55, 360, 450, 2},           // box, caged box
    {376, {19}, 58, 310, 415, 2},               // slider
    {438, {54, 55}, 61, 365, 430, 2},           // beams
    {500, {1, 11, 4, 54}, 64, 475, 645, 2},     // pit, deadly trap, water, beam
    {562, {13, 14, 15, 16}, 67, 475, 560, 2},   // jump pads
    {622, {}, 101, 250, 365, 1},                // the demonstration under H
    {650, {}, 105, 250, 365, 1},                // a step taken back with Z or Backspace
};

constexpr int backLabelY = 688;

void drawEntry(const HelpEntry& e) {
  for (int i = 0; i < 4 && e.codes[i] != 0; ++i) {
    int v = e.codes[i];
    drawSheetPatch(83 * (v % 10), 83 * (v / 10), 82, 82, 250 + 55 * i, e.top, 50, 50);
  }
  drawTextLine(assets.fontBold22, al_map_rgb(222, 222, 22), e.nameX, e.top + 3, 0, e.nameLine);
  ALLEGRO_COLOR grey = al_map_rgb(200, 200, 200);
  drawText(assets.fontRegular20, grey, e.descriptionX, e.top + 5, 0,
           fitText(assets.fontRegular20, helpLine(e.nameLine + 1), helpPanelRight - e.descriptionX));
  if (e.lines == 2) drawTextLine(assets.fontRegular20, grey, e.nameX, e.top + 25, 0, e.nameLine + 2);
}

// Both columns: a heading, then rows of keys (bold) over what they do.
constexpr int columnTop = 127, keyRowsTop = 180, keyRow = 52, padRowsHeight = 34 + 20 * helpPadLines;
constexpr int keysColumnHeight = 58 + keyRow * howToPlayKeyCount + padRowsHeight;
// The menus' column: its three rows, the pad's lines, then F11's row of two lines.
constexpr int menuPadTop = keyRowsTop + keyRow * (helpMenuRows - 1);
constexpr int fullScreenRowTop = menuPadTop + 34 + 20 * helpMenuPadLines + 10;
constexpr int menusColumnHeight = fullScreenRowTop + 74 - (columnTop + 3);
// Clear of the page's panel, which ends at y 733.
static_assert(columnTop + keysColumnHeight + 6 <= 733 && columnTop + menusColumnHeight + 6 <= 733);

ALLEGRO_COLOR keyColour() { return al_map_rgb(222, 222, 22); }
ALLEGRO_COLOR lineColour() { return al_map_rgb(200, 200, 200); }

void drawColumnBox(int left, int right, int height, int heading, int textX) {
  drawSheetPatch(120, 60, 3, 3, left - 3, columnTop, right - left + 6, height + 6);
  drawSheetPatch(5, 585, 5, 5, left, columnTop + 3, right - left, height);
  drawTextLine(assets.fontBold22, al_map_rgb(222, 222, 222), textX, columnTop + 11, 0, heading);
}

void drawKeyRow(int x, int y, int room, const std::string& keys, int action) {
  drawText(assets.fontBold22, keyColour(), x, y, 0, fitText(assets.fontBold22, keys, room));
  drawTextLine(assets.fontRegular20, lineColour(), x, y + 24, 0, action);
}

void drawPadRows(int y) {
  drawTextLine(assets.fontBold22, keyColour(), helpKeysText, y, 0, helpPadName);
  for (int i = 0; i < helpPadLines; ++i)
    drawText(assets.fontRegular20, lineColour(), helpKeysText, y + 24 + 20 * i, 0,
             fitText(assets.fontRegular20, helpPadRow(i), helpKeysRoom));
}

// The keys, as the first start's card lists them, in a column right of the page.
void drawKeyColumn() {
  drawColumnBox(helpKeysLeft, helpKeysRight, keysColumnHeight, 23, helpKeysText);
  for (int i = 0; i < howToPlayKeyCount; ++i)
    drawKeyRow(helpKeysText, keyRowsTop + keyRow * i, helpKeysRoom, howToPlayKeyLabel(howToPlayKeys[i]),
               howToPlayKeys[i].action);
  drawPadRows(keyRowsTop + keyRow * howToPlayKeyCount);
}

// What every menu screen takes, in a column left of the page, and F11 below.
void drawMenusColumn() {
  drawColumnBox(helpMenusLeft, helpMenusRight, menusColumnHeight, textHelpMenusTitle, helpMenusText);
  constexpr int actions[] = {textHelpMove, textHelpChoose, textHelpBack};
  for (int i = 0; i < helpMenuRows - 1; ++i)
    drawKeyRow(helpMenusText, keyRowsTop + keyRow * i, helpMenusRoom, helpMenuKeys(i), actions[i]);
  drawTextLine(assets.fontBold22, keyColour(), helpMenusText, menuPadTop, 0, helpPadName);
  for (int i = 0; i < helpMenuPadLines; ++i)
    drawText(assets.fontRegular20, lineColour(), helpMenusText, menuPadTop + 24 + 20 * i, 0,
             fitText(assets.fontRegular20, helpMenuPadRow(i), helpMenusRoom));
  drawKeyRow(helpMenusText, fullScreenRowTop, helpMenusRoom, helpMenuKeys(helpMenuRows - 1), textHelpFullScreen);
  drawTextLine(assets.fontRegular20, lineColour(), helpMenusText, fullScreenRowTop + 44, 0, textHelpFullScreenCard);
}

void composeHelpPage() {
  al_set_target_bitmap(assets.canvasB);
  drawSheetPatch(120, 60, 3, 3, 209, 47, 606, 686);
  drawSheetPatch(290, 120, 5, 5, 212, 50, 600, 680);
  drawSheetPatch(5, 585, 5, 5, 214, 52, 596, 676);
  drawTextLine(assets.fontBold30, al_map_rgb(222, 222, 222), 512, 70, ALLEGRO_ALIGN_CENTRE, 46);
  drawTextLine(assets.fontRegular20, al_map_rgb(150, 200, 200), 512, 103, ALLEGRO_ALIGN_CENTRE, 1);
  for (const HelpEntry& e : entries) drawEntry(e);
  drawKeyColumn();
  drawMenusColumn();
  drawTextLine(assets.fontRegular20, al_map_rgb(200, 200, 200), 512, backLabelY, ALLEGRO_ALIGN_CENTRE, 5);
  targetScreen();
}

}  // namespace

namespace {

class HelpPage : public ComposedPage {
 public:
  HelpPage() : ComposedPage("help", 33, 0.005, backLabelY) {}

 private:
  bool transition() const override { return true; }
  void compose() override { composeHelpPage(); }
};

}  // namespace

std::unique_ptr<FrameState> helpScreen() { return std::make_unique<HelpPage>(); }
