// The built pictures against what the game reads from them: sheet sizes, the
// regions it draws from or draws into, and animation frames.
#include <allegro5/allegro.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "support/media_files.h"

namespace {

// A picture as plain RGBA bytes; sheets loaded with magenta as the key read
// magenta pixels as transparent, like the game after al_convert_mask_to_alpha.
struct Picture {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;

  bool opaque(int x, int y) const { return rgba[4 * (y * w + x) + 3] >= 128; }
  uint32_t pixel(int x, int y) const {
    uint32_t v;
    std::memcpy(&v, &rgba[4 * (y * w + x)], 4);
    return v;
  }
  // Share of the region's pixels that show something.
  double coverage(int x, int y, int rw, int rh) const {
    int n = 0;
    for (int j = y; j < y + rh; ++j)
      for (int i = x; i < x + rw; ++i) n += opaque(i, j);
    return double(n) / (rw * rh);
  }
  // Share of pixels that differ between two regions of the same size.
  double difference(int ax, int ay, int bx, int by, int rw, int rh) const {
    int n = 0;
    for (int j = 0; j < rh; ++j)
      for (int i = 0; i < rw; ++i) n += pixel(ax + i, ay + j) != pixel(bx + i, by + j);
    return double(n) / (rw * rh);
  }
  bool sameCoverage(int ax, int ay, int bx, int by, int rw, int rh) const {
    for (int j = 0; j < rh; ++j)
      for (int i = 0; i < rw; ++i)
        if (opaque(ax + i, ay + j) != opaque(bx + i, by + j)) return false;
    return true;
  }
};

class MediaPictures : public MediaFilesTest {
 protected:
  static Picture load(const std::string& name, bool magentaKey) {
    Picture p;
    const int oldFlags = al_get_new_bitmap_flags();
    al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP);
    ALLEGRO_BITMAP* bitmap = al_load_bitmap(mediaPath(name).c_str());
    al_set_new_bitmap_flags(oldFlags);
    if (!bitmap) {
      ADD_FAILURE() << "cannot load " << name;
      return p;
    }
    if (magentaKey) al_convert_mask_to_alpha(bitmap, al_map_rgb(255, 0, 255));
    p.w = al_get_bitmap_width(bitmap);
    p.h = al_get_bitmap_height(bitmap);
    p.rgba.resize(size_t(p.w) * p.h * 4);
    ALLEGRO_LOCKED_REGION* lock = al_lock_bitmap(bitmap, ALLEGRO_PIXEL_FORMAT_ABGR_8888, ALLEGRO_LOCK_READONLY);
    for (int y = 0; y < p.h; ++y)
      std::memcpy(&p.rgba[size_t(y) * p.w * 4], static_cast<uint8_t*>(lock->data) + y * lock->pitch, size_t(p.w) * 4);
    al_unlock_bitmap(bitmap);
    al_destroy_bitmap(bitmap);
    return p;
  }
};

struct Region {
  const char* what;
  int x, y, w, h;
  double minCoverage;  // 1.0: every pixel must be opaque
};

Region tile(const char* what, int v, double minCoverage) {
  return {what, 83 * (v % 10), 83 * (v / 10), 82, 82, minCoverage};
}

TEST_F(MediaPictures, SheetsHaveTheSizesTheGameReads) {
  struct Case {
    const char* file;
    int minW, minH, maxW, maxH;
  } cases[] = {
      {"graf1.png", 830, 995, 4096, 4096},
      {"gs.png", 996, 664, 4096, 4096},
      {"ge.png", 947, 330, 4096, 4096},
      {"promienie.png", 400, 160, 4096, 4096},
      {"pijak.jpg", 700, 450, 924, 668},  // drawn at (100, 100) on a 1024 x 768 screen
  };
  for (const Case& c : cases) {
    Picture p = load(c.file, false);
    EXPECT_GE(p.w, c.minW) << c.file;
    EXPECT_GE(p.h, c.minH) << c.file;
    EXPECT_LE(p.w, c.maxW) << c.file;
    EXPECT_LE(p.h, c.maxH) << c.file;
  }
}

// Every region of the tile sheet that the game draws holds a picture; the
// ones drawn over a cleared screen or copied over each other cover the
// whole cell, and the stretched panel patches are solid.
TEST_F(MediaPictures, TileSheetRegionsHoldPictures) {
  Picture atlas = load("graf1.png", true);
  ASSERT_GE(atlas.w, 830);
  std::vector<Region> regions;
  const int solid[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                       46, 47, 48, 49, 50, 51, 52, 53, 60, 61, 62, 63};
  for (int v : solid) regions.push_back(tile("board tile", v, 1.0));
  for (int v = 21; v <= 45; ++v)
    if (v != 44) regions.push_back(tile("wall", v, 1.0));
  for (int v : {44, 54, 55, 56, 57, 58, 59, 64, 65, 66, 67}) regions.push_back(tile("overlay or beam", v, 0.1));
  const Region more[] = {
      {"door leaf up/down", 664, 913, 82, 82, 1.0},
      {"door leaf left/right", 747, 913, 82, 82, 1.0},
      {"pit inside", 89, 6, 70, 70, 1.0},
      {"deadly trap inside", 89, 89, 70, 70, 1.0},
      {"beam piece across", 332, 421, 82, 70, 0.1},
      {"beam piece down", 421, 415, 70, 82, 0.1},
      {"fade patch", 0, 0, 5, 5, 1.0},
      {"rule", 1, 1, 2, 2, 1.0},
      {"menu rule", 5, 5, 2, 2, 1.0},
      {"darkening patch", 120, 60, 8, 8, 1.0},
      {"panel rim", 290, 120, 5, 5, 1.0},
      {"panel fill", 0, 585, 5, 5, 1.0},
      {"help fill", 5, 585, 5, 5, 1.0},
      {"menu highlight", 20, 585, 5, 5, 1.0},
      {"menu rim", 30, 585, 5, 5, 1.0},
      {"menu panel", 50, 585, 5, 5, 1.0},
      {"dialog rim", 70, 585, 5, 5, 1.0},
      {"about edge", 0, 590, 3, 3, 1.0},
      {"top-bar buttons", 0, 600, 265, 20, 0.9},
      {"button highlight 1", 0, 621, 88, 20, 0.9},
      {"button highlight 2", 88, 621, 88, 20, 0.9},
      {"button highlight 3", 176, 621, 88, 20, 0.9},
      {"star, top bar", 74, 685, 22, 22, 0.25},
      {"star, level grid", 99, 686, 26, 26, 0.25},
      {"star lit", 790, 590, 40, 40, 0.25},
      {"star unlit", 790, 630, 40, 40, 0.25},
      {"mug icon", 180, 650, 60, 60, 0.3},
      {"empty mug slots", 0, 688, 75, 13, 0.3},
      {"mugs won", 0, 702, 75, 13, 0.3},
      {"grid cell", 440, 590, 85, 70, 0.9},
      {"finished overlay", 526, 590, 86, 70, 0.05},
      {"current overlay", 612, 590, 86, 70, 0.05},
      {"lock overlay", 698, 590, 86, 76, 0.05},
      {"grid highlight", 340, 590, 92, 76, 0.05},
      {"five mug slots", 480, 670, 335, 85, 0.3},
      {"three mug slots", 545, 670, 205, 85, 0.3},
  };
  regions.insert(regions.end(), std::begin(more), std::end(more));
  for (int i = 0; i < 4; ++i) regions.push_back({"about legend", 40 * i, 660, 39, 22, 0.2});
  for (int i = 0; i < 3; ++i) {
    regions.push_back({"emitter strip, lit", 83 * i, 913, 82, 82, 1.0});
    regions.push_back({"emitter strip, dim", 332 + 83 * i, 913, 82, 82, 1.0});
  }
  for (const Region& r : regions)
    EXPECT_GE(atlas.coverage(r.x, r.y, r.w, r.h), r.minCoverage)
        << r.what << " at (" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << ")";
}

// The result screen renders the level number and the banner into the sheet.
TEST_F(MediaPictures, ScratchAreasOfTheTileSheetAreFree) {
  Picture atlas = load("graf1.png", true);
  ASSERT_GE(atlas.h, 995);
  EXPECT_EQ(atlas.coverage(240, 655, 62, 52), 0.0) << "level number cell";
  EXPECT_EQ(atlas.coverage(0, 768, 404, 42), 0.0) << "banner strip";
}

// Animated pictures are copied over each other in the sheets: the frames must
// differ, and frames that replace each other must cover the same pixels, or
// a copy would leave the previous frame showing through.
TEST_F(MediaPictures, AnimationFramesDifferAndReplaceEachOtherCleanly) {
  Picture atlas = load("graf1.png", true);
  ASSERT_GE(atlas.h, 995);
  auto at = [](int v) { return std::pair<int, int>{83 * (v % 10), 83 * (v / 10)}; };
  for (int a = 60; a <= 63; ++a)
    for (int b = a + 1; b <= 63; ++b)
      EXPECT_GT(atlas.difference(at(a).first, at(a).second, at(b).first, at(b).second, 82, 82), 0.05)
          << "water frames " << a << " and " << b;
  const std::pair<int, int> swaps[] = {{64, 65}, {67, 66}};
  for (auto [a, b] : swaps) {
    EXPECT_GT(atlas.difference(at(a).first, at(a).second, at(b).first, at(b).second, 82, 82), 0.02)
        << "beam frames " << a << " and " << b;
    EXPECT_TRUE(atlas.sameCoverage(at(a).first, at(a).second, at(b).first, at(b).second, 82, 82))
        << "beam frames " << a << " and " << b;
  }
  EXPECT_GT(atlas.difference(0, 913, 332, 913, 249, 82), 0.02) << "emitter strips";
  EXPECT_GT(atlas.difference(0, 415, 0, 913, 249, 82), 0.02) << "emitters start as the other strip";
  EXPECT_LT(atlas.coverage(332, 498, 82, 82), 0.5) << "beam 64 must leave the floor visible";

  // The object sheet's beam slots start as frames 64 and 67 and are overwritten by 64..67.
  Picture ge = load("ge.png", false);
  ASSERT_GE(ge.w, 947);
  for (auto [slot, v] : {std::pair{285, 64}, std::pair{380, 67}})
    for (int y = 0; y < 82; ++y)
      for (int x = 0; x < 82; ++x)
        ASSERT_EQ(ge.opaque(slot + x, y), atlas.opaque(at(v).first + x, at(v).second + y))
            << "beam slot at " << slot << " pixel " << x << ", " << y;
}

TEST_F(MediaPictures, ThingsAndPlayerPicturesArePresent) {
  Picture ge = load("ge.png", false);
  ASSERT_GE(ge.w, 947);
  const Region things[] = {
      {"collect sparkle", 83, 0, 82, 82, 0.05}, {"collect burst", 166, 0, 82, 82, 0.1},
      {"box", 665, 0, 92, 92, 0.7},           {"caged box", 760, 0, 92, 92, 0.7},
      {"slider", 855, 0, 92, 92, 0.5},        {"result header", 0, 190, 640, 140, 0.6},
  };
  for (const Region& r : things) EXPECT_GE(ge.coverage(r.x, r.y, r.w, r.h), r.minCoverage) << r.what;
  // Box and caged box fill their cell, so a cage drawn over the caged box
  // (which leaves the crate's part of the cell open) never shows the black below.
  EXPECT_EQ(ge.coverage(760 + 4, 4, 74, 74), 1.0);

  Picture gs = load("gs.png", true);
  ASSERT_GE(gs.h, 664);
  for (int row = 0; row < 8; ++row) {
    for (int f = 0; f < 12; ++f) {
      double c = gs.coverage(83 * f, 83 * row, 82, 82);
      EXPECT_GT(c, 0.12) << "player row " << row << " frame " << f;
      EXPECT_LT(c, 0.6) << "player row " << row << " frame " << f;
    }
    // a walk cycle: the frames of a row are not all the same picture
    EXPECT_GT(gs.difference(0, 83 * row, 83 * 3, 83 * row, 82, 82), 0.01) << "row " << row;
  }
  // pushing looks different from walking in each direction
  for (int d = 0; d < 4; ++d) EXPECT_GT(gs.difference(0, 83 * d, 0, 83 * (d + 4), 82, 82), 0.03) << "direction " << d;
}

}  // namespace
