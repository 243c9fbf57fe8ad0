/*
 * Draws the about page: a framed panel composed once into canvasB, with a heading, eighteen rows
 * of text lines, a second column, a legend of four sheet patches and two footer lines. Rows 9 to
 * 14 show the current key labels wherever a row names a key from the how-to-play table, so rebound
 * keys appear there. AboutPage hands the composing to ComposedPage and asks it for no transition.
 */
#include "data/text_table.h"
#include "draw/assets.h"
#include "draw/screen_surface.h"
#include "draw/text_line.h"
#include "platform/platform.h"
#include "platform/trace.h"
#include "screens/screen_kit.h"
#include "screens/screens.h"

std::string aboutKeysRow(int k) {
  for (const HowToPlayKey& row : howToPlayKeys)
    if (row.key == 24 + k) return fitText(assets.fontRegular20, howToPlayKeyLabel(row), aboutKeysRoom);
  return textLine(24 + k);
}

namespace {

// Rows stand 25 apart, with an extra 15 before each heading row (8 and 16).
int rowY(int row) { return 130 + 25 * row + (row >= 8 ? 15 : 0) + (row >= 16 ? 15 : 0); }

void drawBody() {
  ALLEGRO_COLOR plain = al_map_rgb(222, 222, 222), heading = al_map_rgb(222, 222, 22);
  // Worked: row 8 sits at 130 + 200 + 15 = 345, and row 16 at 130 + 400 + 30 = 560.
  for (int row = 0; row < 18; ++row) {
    ALLEGRO_COLOR colour = row == 8 || row == 16 ? heading : plain;
    if (row >= 9 && row <= 14)
      drawText(assets.fontRegular20, colour, aboutKeysX, rowY(row), 0, aboutKeysRow(row - 9));
    else
      drawTextLine(assets.fontRegular20, colour, 150, rowY(row), 0, 15 + row);
    if (row >= 9 && row <= 15) drawTextLine(assets.fontRegular20, colour, 280, rowY(row), 0, 24 + row);
  }
  // The right column's heading and first line share rows 8 and 9 with the left column.
  drawTextLine(assets.fontRegular20, heading, 530, rowY(8), 0, 40);
  drawTextLine(assets.fontRegular20, plain, 530, rowY(9), 0, 41);
}

void drawLegend() {
  for (int i = 0; i < 4; ++i) {
    drawSheetPatch(40 * i, 660, 39, 22, 530, 397 + 30 * i, 36, 22);
    drawTextLine(assets.fontRegular20, al_map_rgb(222, 222, 222), 580, 395 + 30 * i, 0, 42 + i);
  }
  drawSheetPatch(1, 1, 2, 2, 510, 345, 2, 170);
}

// Composed over the darkened level that the main menu's transition left in canvasB.
void composeAboutPage() {
  // Every draw below goes into canvasB; the closing targetScreen puts the target back, or later
  // drawing would land in the canvas.
  al_set_target_bitmap(assets.canvasB);
  drawSheetPatch(0, 590, 3, 3, 109, 77, 806, 626);
  drawSheetPatch(290, 120, 5, 5, 112, 80, 800, 620);
  drawSheetPatch(0, 585, 5, 5, 114, 82, 796, 616);
  drawTextLine(assets.fontBold30, al_map_rgb(22, 222, 222), 512, 90, ALLEGRO_ALIGN_CENTRE, 14);
  drawBody();
  drawLegend();
  drawTextLine(assets.fontRegular20, al_map_rgb(120, 180, 180), 150, 610, 0, 111);
  drawTextLine(assets.fontRegular20, al_map_rgb(180, 180, 180), 512, 650, ALLEGRO_ALIGN_CENTRE, 5);
  targetScreen();
}

}  // namespace

namespace {

class AboutPage : public ComposedPage {
 public:
  AboutPage() : ComposedPage("about", 30, 0.01, 650) {}

 private:
  // The page asks ComposedPage for no transition of its own.
  bool transition() const override { return false; }
  void compose() override { composeAboutPage(); }
};

}  // namespace

std::unique_ptr<FrameState> aboutScreen() { return std::make_unique<AboutPage>(); }
