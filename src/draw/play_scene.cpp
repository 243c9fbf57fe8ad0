/*
 * Draws the play scene: the board's tiles, things, cages and beam crossings from the sprite
 * sheets, then the top bar, the field's frame and a start-up notice. It also holds the top bar's
 * shared state, namely the failed-save time, the notice, the own-level scene, the step count and
 * the key namer, which other screens set and which the level line, step count and button labels
 * read each frame. Sheet pictures go out while bitmap drawing is held; text and rectangles follow
 * only once it is let go. bringSheetsUpToDate runs first, so the animated water and beam pictures
 * match the rules' last ticks.
 */
#include <allegro5/allegro.h>
#include <allegro5/allegro_font.h>
#include <allegro5/allegro_primitives.h>

#include <algorithm>
#include <string>

#include "board/board.h"
#include "data/progress.h"
#include "data/text_lines.h"
#include "data/text_table.h"
#include "draw/assets.h"
#include "draw/draw.h"
#include "draw/hud.h"
#include "draw/rule_pictures.h"
#include "draw/text_line.h"
#include "platform/platform.h"

namespace {

constexpr int crossingTile = 64;  // where a vertical beam crosses a horizontal one

// The square's top-left lands on the cell's origin, so a size larger than the cell overhangs only
// to the right and below.
void drawCellPicture(ALLEGRO_BITMAP* sheet, Point src, int size, int c, int r) {
  Point dst = cellOrigin(c, r);
  al_draw_bitmap_region(sheet, src.x, src.y, size, size, dst.x, dst.y, 0);
}

void drawTiles(const Board& board) {
  for (int r = 0; r < boardRows; ++r)
    for (int c = 0; c < boardCols; ++c) {
      int code = board.baseLayer[cellIndex(c, r)];
      // Codes outside 0..99 have no picture on the sheet: the cell stays black.
      if (code >= 0 && code <= 99) drawCellPicture(assets.atlas, tilePicture(code), cellSize, c, r);
    }
}

void drawThings(const Board& board) {
  for (int r = 0; r < boardRows; ++r)
    for (int c = 0; c < boardCols; ++c) {
      int o = board.objectLayer[cellIndex(c, r)];
      // Zero is an empty cell, and codes above 99 are skipped as well. Things come from imageGe as
      // 92-pixel squares after every tile, so their overhang lies over the neighbouring floor.
      if (o > 0 && o <= 99) drawCellPicture(assets.imageGe, objectPicture(o), 92, c, r);
    }
}

// Things overhang only to the right and below, so cages and crossings drawn
// after every thing still cover what they would cover drawn cell by cell.
void drawCagesAndCrossings(const Board& board) {
  for (int r = 0; r < boardRows; ++r)
    for (int c = 0; c < boardCols; ++c) {
      int i = cellIndex(c, r);
      if (board.baseLayer[i] == codeCage) drawCellPicture(assets.atlas, tilePicture(codeCage), cellSize, c, r);
      // A vertical beam with a horizontal beam on either side gets the crossing tile over it.
      if (board.objectLayer[i] == objBeamV && (objectOn(board, {c - 1, r}) == objBeamH || objectOn(board, {c + 1, r}) == objBeamH))
        drawCellPicture(assets.atlas, tilePicture(crossingTile), cellSize, c, r);
    }
}

// On a strip over the board's upper edge, below the top bar, which the
// counters redraw on their own.
void drawNotice() {
  if (noticeLine.empty() || !I_Drawing()) return;
  // Counted from the first frame that shows it, however long the start took.
  if (noticeAt < 0) noticeAt = I_WallTime();
  // The notice stays for twice saveNoticeSeconds, 8 seconds with 4.0, and is then simply no longer
  // drawn.
  if (I_WallTime() - noticeAt >= 2 * saveNoticeSeconds) return;
  al_draw_filled_rectangle(40, 34, 984, 62, al_map_rgb(40, 24, 16));
  drawText(assets.fontRegular20, al_map_rgb(255, 150, 40), 512, 37, ALLEGRO_ALIGN_CENTRE,
           fitText(assets.fontRegular20, noticeLine, 920));
}

void drawTopBar() {
  drawLevelLine();
  // The star icon and its total sit just left of the step count, which starts at stepCountLeft
  // (344).
  al_draw_bitmap_region(assets.atlas, 74, 685, 22, 22, 280, 2, 0);
  al_draw_textf(assets.fontBold22, al_map_rgb(200, 200, 22), 300, 2, 0, " %d ", starTotal());
  drawStepCount();
  drawTopBarButtons();
  // The stretched patch spans x 464 to 556 behind the clock; it is drawn before the clock so the
  // digits lie over it.
  al_draw_scaled_bitmap(assets.atlas, 0, 585, 5, 5, 464, 5, 92, 19, 0);
  drawClock(490, 2);
}

void drawFrame() {
  // Campaign levels up to 20 are framed; an own level follows its board's flag.
  bool framed = ownLevelScene.active ? ownLevelScene.framed : game.currentLevel <= 20;
  if (framed) al_draw_rectangle(47, 52, 974, 728, al_map_rgb(120, 140, 140), 20);
}

}  // namespace

// The same three passes as the play scene, but with no clearing, top bar or frame, so the caller's
// transform places them.
void drawBoardPictures(const Board& board) {
  if (!I_Drawing()) return;
  bringSheetsUpToDate();
  al_hold_bitmap_drawing(true);
  drawTiles(board);
  drawThings(board);
  drawCagesAndCrossings(board);
  al_hold_bitmap_drawing(false);
}

void drawPlayScene(const Board& board) {
  if (!I_Drawing()) return;
  bringSheetsUpToDate();
  al_clear_to_color(al_map_rgb(0, 0, 0));
  // The many sheet pictures go out in a few batches; text and primitives
  // may not be drawn while bitmap drawing is held.
  al_hold_bitmap_drawing(true);
  drawTiles(board);
  drawThings(board);
  drawCagesAndCrossings(board);
  al_hold_bitmap_drawing(false);
  drawTopBar();
  drawFrame();
  drawNotice();
}

double saveFailedAt = -1;
std::string noticeLine;
double noticeAt = -1;
OwnLevelScene ownLevelScene;
int topBarSteps = 0;

int stepCountRoomEnd(int playSeconds) {
  constexpr int clockX = 490, gap = 6;
  // Without the bold font the hours count as zero width and the room ends at min(490, 464) - 6 =
  // 458.
  int hours = assets.fontBold22 ? al_get_text_width(assets.fontBold22, clockTexts(playSeconds).hours.c_str()) : 0;
  // Hours are drawn right-aligned ending at x 490, so their left edge is 490 minus their width.
  // The room ends 6 pixels before that edge or before the patch at 464, whichever is further left:
  // hours 30 wide give min(460, 464) - 6 = 454.
  return std::min(clockX - hours, 464) - gap;
}

void drawStepCount() {
  if (!I_Drawing()) return;
  // Used as a format only when the line holds exactly one integer conversion; otherwise its text
  // is shown as it stands.
  std::string text = formatTextLine(textLine(textTopBarSteps), {topBarSteps});
  text = fitText(assets.fontRegular20, text, stepCountRoomEnd(progress.playSeconds) - stepCountLeft);
  drawText(assets.fontRegular20, al_map_rgb(180, 180, 180), stepCountLeft, 4, 0, text);
}

void drawLevelLine() {
  if (!I_Drawing()) return;
  // For a few seconds after a failed save the player reads that instead.
  if (saveFailedAt >= 0 && I_WallTime() - saveFailedAt < saveNoticeSeconds) {
    drawTextLine(assets.fontBold22, al_map_rgb(255, 90, 40), 60, 2, 0, 99);
    return;
  }
  if (ownLevelScene.active) {
    // Own level names are fitted to 210 pixels so they stop short of the star total at x 280.
    drawText(assets.fontBold22, al_map_rgb(222, 222, 22), 60, 2, 0, fitText(assets.fontBold22, ownLevelScene.name, 210));
    return;
  }
  drawTextLine(assets.fontBold22, al_map_rgb(222, 222, 22), 60, 2, 0, 80, {game.currentLevel, game.levelCount});
}

void drawSaveFailedPanel() {
  if (!I_Drawing()) return;
  al_draw_filled_rectangle(112, 324, 912, 444, al_map_rgba(0, 0, 0, 210));
  al_draw_rectangle(112, 324, 912, 444, al_map_rgb(255, 90, 40), 3);
  drawTextLine(assets.fontBold30, al_map_rgb(255, 90, 40), 512, 344, ALLEGRO_ALIGN_CENTRE, 99);
  drawTextLine(assets.fontRegular20, al_map_rgb(222, 222, 222), 512, 394, ALLEGRO_ALIGN_CENTRE, 100);
}

void drawTopBarButtons() {
  if (!I_Drawing()) return;
  // One 265 x 20 strip from the atlas holds all three buttons; the labels are centred 88 pixels
  // apart over it.
  al_draw_bitmap_region(assets.atlas, 0, 600, 265, 20, 660, 4, 0);
  for (int i = 0; i < 3; ++i) drawTopBarButtonLabel(i, false, 4);
}

// Null until the screens' room sets it; topBarButtonLabel falls back to topBarDefaultKeys while it
// is.
std::string (*topBarKeysOf)(int i) = nullptr;

std::string topBarButtonLabel(int i) {
  std::string keys = topBarKeysOf ? topBarKeysOf(i) : topBarDefaultKeys[i];
  return fitText(assets.fontBold13, textLineWithKeys(112 + i, keys), topBarButtonRoom);
}

void drawTopBarButtonLabel(int i, bool hot, int y) {
  ALLEGRO_COLOR colour = hot ? al_map_rgb(255, 240, 190) : al_map_rgb(226, 206, 160);
  // Label centres fall at x 704, 792 and 880 for buttons 0, 1 and 2.
  drawText(assets.fontBold13, colour, 660 + 88 * i + 44, y + 3, ALLEGRO_ALIGN_CENTRE, topBarButtonLabel(i));
}

// With buttonsFirst the buttons go under the level line and step count; otherwise they are drawn
// over them. The clock is always drawn last.
void drawTopBarRepeat(bool buttonsFirst) {
  if (!I_Drawing()) return;
  if (buttonsFirst) drawTopBarButtons();
  drawLevelLine();
  drawStepCount();
  if (!buttonsFirst) drawTopBarButtons();
  drawClock(490, 2);
}

void drawDoorOpening(const Board& board, const Door& door) {
  int off = door.offset;
  // The door's offset grows from 0; at 82 nothing of the door is left, so nothing is drawn.
  if (!door.opening || !I_Drawing() || off >= 82) return;
  Point at = cellOrigin(door.col, door.row);
  switch (baseOn(board, {door.col, door.row})) {
    case codeDoorUp:
      // Up: the picture's top off rows are dropped and the rest drawn at the cell's top; with off
      // 30, 82 x 52 remains.
      al_draw_bitmap_region(assets.atlas, 664, 913 + off, 82, 82 - off, at.x, at.y, 0);
      break;
    case codeDoorDown:
      // Down: the same shrinking strip flipped vertically and moved down by off, so it shrinks
      // towards the cell's lower edge.
      al_draw_bitmap_region(assets.atlas, 664, 913 + off, 82, 82 - off, at.x, at.y + off, ALLEGRO_FLIP_VERTICAL);
      break;
    case codeDoorRight:
      // Right: the side picture narrows by off and shifts right by off, keeping its right edge on
      // the cell's.
      al_draw_bitmap_region(assets.atlas, 747, 913, 82 - off, 82, at.x + off, at.y, 0);
      break;
    case codeDoorLeft:
      al_draw_bitmap_region(assets.atlas, 747, 913, 82 - off, 82, at.x, at.y,
                            ALLEGRO_FLIP_HORIZONTAL | ALLEGRO_FLIP_VERTICAL);
      break;
    default:
      break;
  }
}

void drawDarkeningLayer(int alpha) {
  if (!I_Drawing()) return;
  // alpha % 256 wraps the value: 256 gives 0 and 300 gives 44.
  al_draw_tinted_scaled_bitmap(assets.atlas, al_map_rgba(0, 0, 0, alpha % 256), 120, 60, 8, 8, 0, 0, 1024, 768, 0);
}
