#include "draw/rule_pictures.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "board/board.h"
#include "draw/assets.h"
#include "platform/platform.h"

void copySheetRegion(ALLEGRO_BITMAP* from, int sx, int sy, int w, int h, ALLEGRO_BITMAP* to, int dx, int dy) {
  if (!from || !to || w <= 0 || h <= 0) return;
  auto fits = [w, h](ALLEGRO_BITMAP* b, int x, int y) {
    return x >= 0 && y >= 0 && x + w <= al_get_bitmap_width(b) && y + h <= al_get_bitmap_height(b);
  };
  if (!fits(from, sx, sy) || !fits(to, dx, dy)) return;
  constexpr int format = ALLEGRO_PIXEL_FORMAT_ABGR_8888;
  const size_t rowBytes = static_cast<size_t>(w) * 4;
  std::vector<uint8_t> pixels(rowBytes * static_cast<size_t>(h));
  ALLEGRO_LOCKED_REGION* src = al_lock_bitmap_region(from, sx, sy, w, h, format, ALLEGRO_LOCK_READONLY);
  if (!src) return;
  for (int y = 0; y < h; ++y)
    std::memcpy(&pixels[rowBytes * y], static_cast<const uint8_t*>(src->data) + static_cast<ptrdiff_t>(y) * src->pitch,
                rowBytes);
  al_unlock_bitmap(from);
  ALLEGRO_LOCKED_REGION* dst = al_lock_bitmap_region(to, dx, dy, w, h, format, ALLEGRO_LOCK_WRITEONLY);
  if (!dst) return;
  for (int y = 0; y < h; ++y)
    std::memcpy(static_cast<uint8_t*>(dst->data) + static_cast<ptrdiff_t>(y) * dst->pitch, &pixels[rowBytes * y],
                rowBytes);
  al_unlock_bitmap(to);
}

namespace {

struct HazardPicture {
  int sx, sy, w, h;  // atlas region
  int dx, dy;        // offset from the player's position
};

constexpr HazardPicture pitPicture{89, 6, 70, 70, 6, 6};
constexpr HazardPicture deadlyTrapPicture{89, 89, 70, 70, 6, 6};
constexpr HazardPicture waterPicture{0, 498, 82, 82, 0, 0};

const HazardPicture* hazardPicture(int b) {
  switch (b) {
    case codePit: return &pitPicture;
    case codeTrapDeadly: return &deadlyTrapPicture;
    case codeWater: return &waterPicture;
    default: return nullptr;
  }
}

// A shake of 0..8 pixels for death frame i, the same every time the frame is drawn.
int shake(int i) { return static_cast<int>((static_cast<unsigned>(i) * 2654435761u) >> 16) % 9; }

unsigned char byte(int v) { return static_cast<unsigned char>(((v % 256) + 256) % 256); }

// The floor shows through while a star grows and a second one flickers over it.
void drawFloorShowingThrough(Point at, int s) {
  unsigned char a = byte(2 * s);
  al_draw_tinted_bitmap_region(assets.atlas, al_map_rgba(a, a, a, a), 0, 0, 82, 82, at.x, at.y, 0);
}

}  // namespace

void drawCollectPictures(const CollectPicture& picture) {
  if (!I_Drawing()) return;
  Point at = picture.at;
  int s = picture.step;
  drawFloorShowingThrough(at, s);
  al_draw_tinted_scaled_bitmap(assets.imageGe, al_map_rgba(255, 255, 255, byte(3 * s)), 83, 0, 82, 82, at.x - s / 2,
                               at.y - s / 2, 2.2f * s, 2.2f * s, 0);
  if (s % 2 != 0) return;
  al_draw_tinted_scaled_bitmap(assets.imageGe, al_map_rgba(byte(255 - s), byte(255 - s), byte(255 - s), byte(255 - 2 * s)),
                               166, 0, 82, 82, at.x - s / 3, at.y - s / 2, 2.5f * s, 2.5f * s, 0);
}

void drawDeathFrame(int i, const Death& death) {
  int x = death.x, y = death.y, b = death.base, o = death.object;
  if (const HazardPicture* p = hazardPicture(b))
    al_draw_bitmap_region(assets.atlas, p->sx, p->sy, p->w, p->h, x + p->dx, y + p->dy, 0);
  if (o == objBeamH) al_draw_bitmap_region(assets.atlas, 332, 421, 82, 70, x, y + shake(i), 0);
  if (o == objBeamV) al_draw_bitmap_region(assets.atlas, 421, 415, 70, 82, x + shake(i), y, 0);
  // The last frames would have a size of zero or less, which Allegro draws
  // mirrored; the player has vanished by then.
  int size = 77 - i;
  if (size <= 0) return;
  al_draw_tinted_scaled_bitmap(assets.imageGs, al_map_rgb(250, 200 - i, 250 - 3 * i), 83 * death.animFrame, death.pose,
                               77, 77, x + i / 2, y + i / 1.4f, size, size, 0);
}

void drawJumpFrame(const Board& board, int poseRow, int g) {
  al_draw_scaled_bitmap(assets.imageGs, 0, poseRow, 82, 82, board.playerX - g / 2, board.playerY - g / 2, 82 + g,
                        82 + g, 0);
}

namespace {

// What the animated pictures on the sheets show, by the rules' last ticks
// (wanted) and in fact (written); -1 is the picture as loaded. The sheets
// are rewritten only in frames that draw, to what the ticks since asked for.
struct SheetPictures {
  int water = -1;     // water frame in tile 4
  int beams = -1;     // 0 or 1: the beams' pair of pictures
  int emitters = -1;  // 0 or 1: the beam tiles' row
};
SheetPictures wanted, written;

void writeBeams(int pair) {
  static constexpr int sources[2][2] = {{332, 581}, {415, 498}};
  copySheetRegion(assets.atlas, sources[pair][0], 498, 82, 82, assets.imageGe, 285, 0);
  copySheetRegion(assets.atlas, sources[pair][1], 498, 82, 82, assets.imageGe, 380, 0);
}

}  // namespace

void forgetSheetRewrites() { wanted = written = SheetPictures{}; }

void bringSheetsUpToDate() {
  if (!I_Drawing()) return;
  // Every water cell draws tile 4, so rewriting that one picture animates all.
  if (wanted.water != written.water) copySheetRegion(assets.atlas, 83 * wanted.water, 498, 82, 82, assets.atlas, 332, 0);
  if (wanted.beams != written.beams) writeBeams(wanted.beams);
  if (wanted.emitters != written.emitters)
    copySheetRegion(assets.atlas, wanted.emitters == 1 ? 0 : 332, 913, 249, 82, assets.atlas, 0, 415);
  written = wanted;
}

void drawBeamSheets(int stepProgress, float beamPhase) {
  if (beamPhase < 5 && stepProgress == 0) wanted.beams = 0;
  if (beamPhase > 4) wanted.beams = 1;
  if (stepProgress == 0) wanted.emitters = beamPhase > 4 ? 1 : 0;
  bringSheetsUpToDate();
}

void drawWaterSheet(int frame) {
  wanted.water = frame;
  bringSheetsUpToDate();
}
