/*
 * Draws and hit-tests what the keys page and the pad page share: the panel with its title and rule
 * lines, a row per action, the defaults item and the status lines under them. A BindingItems says
 * where the rows and the defaults item lie and which hover numbers they answer to. A BindingView
 * says which item is hovered and which row waits for a binding or a swap answer, and the bars and
 * colours follow from it.
 */
#include "screens/binding_page.h"

#include "draw/assets.h"
#include "draw/screen_surface.h"
#include "draw/text_line.h"
#include "platform/platform.h"
#include "screens/screen_kit.h"
#include "screens/screens.h"

// A row answers from 2 pixels above its y to 26 below, the same band drawBar covers; rows are
// tried before the defaults item, and nothing left or right of the key column answers.
int bindingItemAt(const BindingItems& items, int x, int y) {
  if (x < keysRowLeft || x > keysRowRight) return hoverNone;
  for (int a = 0; a < items.rows; ++a)
    if (y > keysRowY(a) - 2 && y <= keysRowY(a) + 26) return items.row0 + a;
  if (y > items.defaultsY - 2 && y <= items.defaultsY + 26) return items.defaults;
  return hoverNone;
}

// Keeps the rows and the defaults item as one ring, so defaults must be numbered row0 + rows: on
// the keys page, 11 rows from 130 and defaults at 141, a forward step from 141 gives k = 11, (11 +
// 1) % 12 = 0, so 130. Any move but previous, up or left steps forward.
int bindingFocusStep(const BindingItems& items, int item, FocusMove move) {
  int count = items.rows + 1;  // the rows, then the defaults item
  int k = item - items.row0;
  bool back = move == FocusMove::previous || move == FocusMove::up || move == FocusMove::left;
  return items.row0 + (k + (back ? count - 1 : 1)) % count;
}

// Three sheet patches, each inset a little from the one before, make the frame and its fill; the
// rule lines go 22 pixels apart from y 108.
void drawBindingPanel(int titleLine, int ruleLine, int ruleLines) {
  drawSheetPatch(0, 590, 3, 3, 109, 47, 806, 686);
  drawSheetPatch(290, 120, 5, 5, 112, 50, 800, 680);
  drawSheetPatch(0, 585, 5, 5, 114, 52, 796, 676);
  drawTextLine(assets.fontBold30, al_map_rgb(222, 222, 222), 512, 66, ALLEGRO_ALIGN_CENTRE, titleLine);
  for (int i = 0; i < ruleLines; ++i)
    drawTextLine(assets.fontRegular20, al_map_rgb(150, 200, 200), 512, 108 + 22 * i, ALLEGRO_ALIGN_CENTRE,
                 ruleLine + i);
}

namespace {

// Red for the row whose binding the swap would take, cyan for the row being bound, yellow for the
// rest.
ALLEGRO_COLOR bindingColour(const BindingView& v, int row) {
  if (v.wait == BindingWait::swapAnswer && row == v.other) return al_map_rgb(244, 44, 44);
  if (v.wait != BindingWait::none && row == v.action) return al_map_rgb(100, 222, 222);
  return al_map_rgb(222, 222, 22);
}

void drawBar(int y) { drawSheetPatch(20, 585, 5, 5, keysRowLeft, y - 2, keysRowRight - keysRowLeft, 28); }

}  // namespace

void drawBindingRow(const BindingItems& items, const BindingView& v, int row, int nameLine, const std::string& binding) {
  int y = keysRowY(row);
  // The waiting row keeps its bar even when the pointer is elsewhere.
  if (v.hovered == items.row0 + row || (v.wait != BindingWait::none && row == v.action)) drawBar(y);
  drawTextLine(assets.fontRegular20, al_map_rgb(200, 200, 200), keysNameX, y + 2, 0, nameLine);
  drawText(assets.fontBold22, bindingColour(v, row), keysKeyX, y, 0, binding);
}

void drawDefaultsItem(const BindingItems& items, const BindingView& v, int line) {
  bool on = v.hovered == items.defaults;
  if (on) drawBar(items.defaultsY);
  drawTextLine(assets.fontBold22, on ? al_map_rgb(160, 220, 244) : al_map_rgb(100, 170, 200), 512, items.defaultsY,
               ALLEGRO_ALIGN_CENTRE, line);
}

// The way-back line at y 672 is drawn in every state; the swap question sits higher than the wait
// line to leave room for its answers.
void drawBindingStatus(const BindingView& v, int waitLine, int swapLine, const std::string& answers) {
  ALLEGRO_COLOR asks = al_map_rgb(222, 222, 222);
  if (v.wait == BindingWait::newBinding)
    drawTextLine(assets.fontRegular20, asks, 512, 620, ALLEGRO_ALIGN_CENTRE, waitLine);
  if (v.wait == BindingWait::swapAnswer) {
    drawTextLine(assets.fontRegular20, asks, 512, 608, ALLEGRO_ALIGN_CENTRE, swapLine);
    drawText(assets.fontRegular20, asks, 512, 632, ALLEGRO_ALIGN_CENTRE, answers);
  }
  drawTextLine(assets.fontRegular20, al_map_rgb(180, 180, 180), 512, 672, ALLEGRO_ALIGN_CENTRE, 95);
}

// When drawing is on, canvasB is laid on the screen at its origin.
void showLevelUnderPage() {
  drawThisFrame();
  if (I_Drawing()) al_draw_bitmap(assets.canvasB, 0, 0, 0);
}
