#include <allegro5/allegro.h>

#include "draw/assets.h"
#include "draw/draw.h"
#include "draw/screen_surface.h"
#include "platform/display.h"
#include "platform/platform.h"

namespace {

// Four copies per round, each drawn from the picture as it stood just
// before it: a bitmap cannot be drawn onto itself.
void smearCanvasB() {
  for (int k = 0; k < 4; ++k) {
    int e = 44 - k, d = 2 * k;
    const int offsets[4][2] = {{-d, 0}, {d, 0}, {0, -d}, {0, d}};
    for (const auto& o : offsets) {
      copyPicture(assets.canvasB, assets.canvasSnapshot);
      al_set_target_bitmap(assets.canvasB);
      al_draw_tinted_bitmap(assets.canvasSnapshot, al_map_rgba(e, e, e, 84 - e), o[0], o[1], 0);
    }
  }
}

void composeDarkenedLevel(const Board& board) {
  al_set_target_bitmap(assets.canvasB);
  drawPlayScene(board);
  drawTopBarRepeat(false);
  // 786 high, past the canvas; the excess is clipped.
  al_draw_tinted_scaled_bitmap(assets.atlas, al_map_rgba(0, 0, 0, 22), 0, 0, 5, 5, 0, 0, 1024, 786, 0);
  smearCanvasB();
}

void composeLevel(const Board& board) {
  al_set_target_bitmap(assets.canvasA);
  drawPlayScene(board);
  drawTopBarRepeat(true);
}

ALLEGRO_COLOR towardsDarkened(int) { return al_map_rgba(11, 11, 11, 13); }
ALLEGRO_COLOR towardsLevel(int) { return al_map_rgba(30, 30, 30, 29); }

// A fade that holds the screen for as long as it runs.
class ScopedFade : public FrameState {
 public:
  explicit ScopedFade(std::unique_ptr<FrameState> fade) : fade_(std::move(fade)) {}
  FrameEnd tick(ScreenStack& stack) override {
    FrameEnd end = fade_->tick(stack);
    if (fade_->done()) finish();
    return end;
  }

 private:
  ScreenScope scope_;
  std::unique_ptr<FrameState> fade_;
};

}  // namespace

// The fades' frames are drawn whole from their sums; only the pictures they
// fade to are composed first, in a frame that is drawn.
std::unique_ptr<FrameState> screenTransition(const Board& board) {
  return std::make_unique<ScopedFade>(fadeOnto(assets.canvasB, 33, 0.005, towardsDarkened, [&board] {
    drawThisFrame();
    if (I_Drawing()) composeDarkenedLevel(board);
  }));
}

std::unique_ptr<FrameState> levelFade(const Board& board) {
  return std::make_unique<ScopedFade>(fadeOnto(assets.canvasA, 23, 0.02, towardsLevel, [&board] {
    drawThisFrame();
    if (I_Drawing()) composeLevel(board);
  }));
}

std::unique_ptr<FrameState> blackFade() { return std::make_unique<ScopedFade>(darkening(0.002)); }

std::unique_ptr<FrameState> darkening(double rest) {
  return fadeOnto(nullptr, 33, rest, [](int i) { return al_map_rgba(0, 0, 0, i); });
}
