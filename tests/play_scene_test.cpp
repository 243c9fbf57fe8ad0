/*
 * Draws the play scene into the back buffer and reads pixels back through DrawnPixels as "r,g,b"
 * text, comparing them with pixels read from the source sheets (atlas, imageGe, imageGs). Each
 * test builds a board with standOn(picture(...)), then either calls drawPlayScene directly or runs
 * frames of the loop. Comparisons use only fully opaque source pixels, so blending cannot change
 * the expected colour.
 */
#include <gtest/gtest.h>

#include <allegro5/allegro.h>

#include <string>
#include <vector>

#include "board/board.h"
#include "data/progress.h"
#include "draw/assets.h"
#include "draw/draw.h"
#include "platform/platform.h"
#include "play/game.h"
#include "support/play_fixture.h"

namespace {

// The back buffer keeps the frame: nothing is flipped.
class PlayScene : public PlayLoop {
 protected:
  void SetUp() override {
    PlayLoop::SetUp();
    // Assigned after the base SetUp, so this value is the one in force for every test of the
    // fixture.
    platform.showFrames = false;
  }
};

// Gives a sheet pixel in the same text form DrawnPixels returns, so sheet and screen pixels
// compare as plain strings.
std::string sheetPixel(ALLEGRO_BITMAP* sheet, int x, int y) { return DrawnPixels::rgbText(al_get_pixel(sheet, x, y)); }

// A point of a cell where two pictures are both opaque and differ, so that
// the drawn pixel tells which is on top; (-1, -1) when there is none.
Point pointWherePicturesDiffer(ALLEGRO_BITMAP* sheetA, Point a, ALLEGRO_BITMAP* sheetB, Point b) {
  // Both sheets stay locked read-only for the whole scan and are unlocked in reverse order before
  // returning.
  al_lock_bitmap(sheetA, ALLEGRO_PIXEL_FORMAT_ANY, ALLEGRO_LOCK_READONLY);
  al_lock_bitmap(sheetB, ALLEGRO_PIXEL_FORMAT_ANY, ALLEGRO_LOCK_READONLY);
  Point found{-1, -1};
  // Rows run outside columns and both loops test found.x, so the first hit ends the scan: the
  // point returned is the topmost, then leftmost, of the 82 by 82 square.
  for (int y = 0; y < 82 && found.x < 0; ++y)
    for (int x = 0; x < 82 && found.x < 0; ++x) {
      ALLEGRO_COLOR ca = al_get_pixel(sheetA, a.x + x, a.y + y), cb = al_get_pixel(sheetB, b.x + x, b.y + y);
      // Alpha must be exactly 1.0 on both sides: a partly transparent pixel is blended on screen,
      // and its colour could not tell which picture lies on top.
      if (ca.a == 1.0f && cb.a == 1.0f && DrawnPixels::rgbText(ca) != DrawnPixels::rgbText(cb)) found = {x, y};
    }
  al_unlock_bitmap(sheetB);
  al_unlock_bitmap(sheetA);
  return found;
}

// Every opaque pixel of the cage tile must show unchanged at the cell, which holds only if the
// cage is drawn after its box.
TEST_F(PlayScene, TheCageStandsInFrontOfItsBox) {
  standOn(picture({{homeCell, '@'}, {{6, 3}, 'B'}}));
  drawPlayScene(board);
  Point at = cellOrigin(6, 3), cage = tilePicture(codeCage), box = objectPicture(objCagedBox);
  al_lock_bitmap(assets.atlas, ALLEGRO_PIXEL_FORMAT_ANY, ALLEGRO_LOCK_READONLY);
  std::string cagePixels[82][82];
  int opaque = 0;
  for (int y = 0; y < 82; ++y)
    for (int x = 0; x < 82; ++x) {
      ALLEGRO_COLOR c = al_get_pixel(assets.atlas, cage.x + x, cage.y + y);
      // Pixels that are not fully opaque are stored as empty text and skipped below.
      cagePixels[y][x] = c.a == 1.0f ? DrawnPixels::rgbText(c) : "";
      opaque += c.a == 1.0f;
    }
  al_unlock_bitmap(assets.atlas);
  // Without this guard, a cage picture with no opaque pixel would make the comparison loop check
  // nothing and pass.
  ASSERT_GT(opaque, 0);
  // (86, 40) lies outside the 82-pixel square the cage covers, so this screen pixel can come only
  // from the box picture.
  std::string boxOverhang = sheetPixel(assets.imageGe, box.x + 86, box.y + 40);
  DrawnPixels drawn;
  for (int y = 0; y < 82; ++y)
    for (int x = 0; x < 82; ++x)
      if (!cagePixels[y][x].empty()) {
        ASSERT_EQ(drawn.at(at.x + x, at.y + y), cagePixels[y][x]) << x << "," << y;
      }
  EXPECT_EQ(drawn.at(at.x + 86, at.y + 40), boxOverhang) << "the box itself is drawn";
}

// The overlay is the door's frame, drawn over a player in the doorway.
TEST_F(PlayScene, TheDoorOverlayIsDrawnOnlyForALevelWithADoor) {
  constexpr Cell door{8, 3};
  standOn(picture({{homeCell, '@'}, {door, 'C'}}));
  storeBoardAsLevel(2);
  standOn(picture({{homeCell, '@'}, {door, '.'}}));
  storeBoardAsLevel(3);

  // Where the overlay picture sits in the atlas, its column chosen by the door's kind.
  Point overlay{83 * (codeDoorClosedRight - 40), 415};
  Point at = cellOrigin(door.col, door.row);
  for (int level : {2, 3}) {
    SCOPED_TRACE("level " + std::to_string(level));
    game.currentLevel = level;
    // Clearing the flag makes the next frame load the level now stored as currentLevel.
    game.levelLoaded = false;
    ASSERT_TRUE(frames(1));
    EXPECT_EQ(run.door.present, level == 2);
    EXPECT_EQ(run.door.col, door.col) << "kept from the last level with a door";
    EXPECT_EQ(run.door.kind, codeDoorClosedRight);
    // The player is put on the door cell's screen origin, so the player picture and the overlay
    // cover the same pixels.
    board.playerX = at.x;
    board.playerY = at.y;
    ASSERT_TRUE(frames(1));
    // Read after the frame, so the column and row match the pose that frame just drew.
    Point player{83 * run.animFrame, run.poseRow};
    Point p = pointWherePicturesDiffer(assets.atlas, overlay, assets.imageGs, player);
    ASSERT_GE(p.x, 0);
    // With a door the overlay's pixel must win at p; without one the player's own pixel must show.
    std::string expected = level == 2 ? sheetPixel(assets.atlas, overlay.x + p.x, overlay.y + p.y)
                                      : sheetPixel(assets.imageGs, player.x + p.x, player.y + p.y);
    DrawnPixels drawn;
    EXPECT_EQ(drawn.at(at.x + p.x, at.y + p.y), expected);
  }
}

TEST_F(PlayScene, TheCarriedBoxAndThePlayerAreDrawnWhereTheyAre) {
  standOn(picture({{homeCell, '@'}, {{6, 3}, 'b'}, {{7, 3}, '.'}}));
  // Right is held for 40 frames; the checks then use wherever run.carry and the player ended up,
  // not fixed cells.
  I_SetKey(ALLEGRO_KEY_RIGHT, true);
  ASSERT_TRUE(frames(40));
  Point box = objectPicture(objBox);
  DrawnPixels drawn;
  EXPECT_EQ(drawn.at(run.carry.x + 46, run.carry.y + 46), sheetPixel(assets.imageGe, box.x + 46, box.y + 46));
  EXPECT_EQ(drawn.at(board.playerX + 41, board.playerY + 41),
            sheetPixel(assets.imageGs, 83 * run.animFrame + 41, run.poseRow + 41));
}

TEST_F(PlayScene, LevelsUpTo20AreFramed) {
  standOn(picture({}));
  for (int level : {20, 21}) {
    game.currentLevel = level;
    drawPlayScene(board);
    DrawnPixels drawn;
    // A single screen pixel decides: the frame colour must be there at level 20 and absent at 21.
    EXPECT_EQ(drawn.at(47, 300) == "120,140,140", level == 20) << level;
  }
}

// The top bar's steps stand between the stars and the clock's box; a count
// too long for the room is cut short of the box.
TEST_F(PlayScene, TheTopBarShowsTheStepsClearOfTheClock) {
  standOn(picture({}));
  game.currentLevel = 5;
  // Counts pixels of the steps' grey in rows 2 to 27, between fromX inclusive and toX exclusive.
  auto stepPixels = [](int fromX, int toX) {
    DrawnPixels drawn;
    int n = 0;
    for (int x = fromX; x < toX; ++x)
      for (int y = 2; y < 28; ++y) n += drawn.at(x, y) == "180,180,180";
    return n;
  };
  // The room's end is computed from the same play time the scene draws with.
  int end = stepCountRoomEnd(progress.playSeconds);
  // One digit, two, and nine; each must put more than 30 grey pixels inside the room and none past
  // its end.
  for (int steps : {0, 12, 123456789}) {
    SCOPED_TRACE(steps);
    topBarSteps = steps;
    drawPlayScene(board);
    EXPECT_GT(stepPixels(stepCountLeft, end), 30);
    EXPECT_EQ(stepPixels(end, 1024), 0) << "past the room";
  }
  // topBarSteps is shared state, reset so later tests do not draw a leftover count.
  topBarSteps = 0;
}

}  // namespace
