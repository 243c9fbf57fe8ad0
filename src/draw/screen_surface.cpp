#include "draw/screen_surface.h"

#include <algorithm>

#include "draw/assets.h"
#include "platform/display.h"
#include "platform/platform.h"

namespace {

int scopeDepth = 0;
SurfaceMode mode = SurfaceMode::unknown;
int modeSerial = 0;                      // the display the mode was found on
ALLEGRO_BITMAP* screenCopy = nullptr;    // the picture shown, in copy mode

bool drawingOnDisplay() { return I_Drawing() && gameDisplay(); }

// The picture the display shows: its back buffer or an off-screen picture.
ALLEGRO_BITMAP* backBuffer() { return framePicture(); }

SurfaceMode currentMode() {
  if (pictureOffScreen()) return SurfaceMode::backBuffer;  // an off-screen picture keeps what it holds
  return modeSerial == displaySerial() ? mode : SurfaceMode::unknown;
}

// The copy is set up whether this frame is drawn or not: frames drawn later
// in the screen need it.
void takeOverCallersPicture() {
  if (!drawingAtAll() || !gameDisplay()) return;
  SurfaceMode m = currentMode();
  if (m == SurfaceMode::backBuffer) return;
  screenCopy = al_create_bitmap(1024, 768);
  if (!screenCopy) I_Error("cannot create a 1024 x 768 off-screen picture");
  copyPicture(backBuffer(), screenCopy);
  if (m == SurfaceMode::unknown) {
    // The probe's flips spoil the back buffer where it is not kept; the
    // caller's picture is safe in the copy by then.
    m = displayKeepsBackBuffer() ? SurfaceMode::backBuffer : SurfaceMode::copy;
    mode = m;
    modeSerial = displaySerial();
    if (m == SurfaceMode::backBuffer) {
      copyPicture(screenCopy, backBuffer());
      al_destroy_bitmap(screenCopy);
      screenCopy = nullptr;
    }
  }
}

void handBackToCaller() {
  if (screenCopy) {
    if (gameDisplay()) copyPicture(screenCopy, backBuffer());
    al_destroy_bitmap(screenCopy);
    screenCopy = nullptr;
  }
  targetPicture();
}

}  // namespace

ScreenScope::ScreenScope() {
  if (scopeDepth++ == 0) {
    holdPictureOffScreen(true);
    takeOverCallersPicture();
  }
  targetScreen();
}

ScreenScope::~ScreenScope() {
  if (--scopeDepth == 0) {
    handBackToCaller();
    holdPictureOffScreen(false);
  }
}

void targetScreen() {
  if (screenCopy)
    al_set_target_bitmap(screenCopy);
  else
    targetPicture();
}

bool drawingAtAll() { return platform.drawing; }

bool drawThisFrame() {
  bool drawn = I_HoldDrawing();
  I_ReleaseDrawing();
  return drawn;
}

bool holdDrawingIf(bool last) {
  if (last) I_HoldDrawing();
  return last;
}

void surfaceToBackBuffer() {
  if (screenCopy && drawingOnDisplay()) copyPicture(screenCopy, backBuffer());
}

// A fade frame lays the tinted picture over the last one: d' = c * s + (1 - a) * d.
// Done in 8 bits, each channel stops moving once a frame's step rounds to
// nothing, some levels short of the goal and by a different amount per
// channel, so greys turn green or purple. So the fade keeps the sum
// d = start * d0 + reach * s exactly and draws it fresh each frame.
// The picture it starts on is taken drawn frame or not: a later frame drawn
// is made from it.
FadeOver::FadeOver(ALLEGRO_BITMAP* picture) : picture_(picture) {
  targetScreen();
  if (drawingAtAll()) copyPicture(al_get_target_bitmap(), assets.canvasSnapshot);
}

void FadeOver::drawFrame(ALLEGRO_COLOR tint) {
  float keep = 1.0f - tint.a;
  start_ *= keep;
  const float c[3] = {tint.r, tint.g, tint.b};
  for (int k = 0; k < 3; ++k) reach_[k] = c[k] + keep * reach_[k];
  redraw();
}

void FadeOver::redraw() {
  if (!I_Drawing()) return;
  targetScreen();
  ALLEGRO_STATE state;
  al_store_state(&state, ALLEGRO_STATE_BLENDER);
  // Alpha is left as the first picture had it; only colour fades.
  al_set_blender(ALLEGRO_ADD, ALLEGRO_ONE, ALLEGRO_ZERO);
  al_draw_tinted_bitmap(assets.canvasSnapshot, al_map_rgba_f(start_, start_, start_, 1.0f), 0, 0, 0);
  al_set_blender(ALLEGRO_ADD, ALLEGRO_ONE, ALLEGRO_ONE);
  // A tint is clamped to 1, and a long fade of a tint brighter than its
  // alpha weighs the picture more than once: laid on in parts.
  float left[3] = {reach_[0], reach_[1], reach_[2]};
  while (picture_ && (left[0] > 0 || left[1] > 0 || left[2] > 0)) {
    float part[3];
    for (int k = 0; k < 3; ++k) {
      part[k] = std::clamp(left[k], 0.0f, 1.0f);
      left[k] -= part[k];
    }
    al_draw_tinted_bitmap(picture_, al_map_rgba_f(part[0], part[1], part[2], 0.0f), 0, 0, 0);
  }
  al_restore_state(&state);
}

namespace {

class Fade : public FrameState {
 public:
  Fade(ALLEGRO_BITMAP* picture, int frames, double rest, ALLEGRO_COLOR (*tintAt)(int), std::function<void()> before)
      : before_(std::move(before)), picture_(picture), frames_(frames), rest_(rest), tintAt_(tintAt) {}

  FrameEnd tick(ScreenStack&) override {
    if (!fade_) {
      if (before_) before_();
      fade_ = std::make_unique<FadeOver>(picture_);
    }
    if (frame_ == frames_) {
      finish();
      return FrameEnd::none();
    }
    bool held = holdDrawingIf(frame_ == frames_ - 1);
    fade_->drawFrame(tintAt_(frame_));
    if (++frame_ == frames_) finish();
    return FrameEnd::shownThenRest(rest_, held);
  }

 private:
  std::function<void()> before_;
  ALLEGRO_BITMAP* picture_;
  std::unique_ptr<FadeOver> fade_;
  int frames_, frame_ = 0;
  double rest_;
  ALLEGRO_COLOR (*tintAt_)(int);
};

}  // namespace

std::unique_ptr<FrameState> fadeOnto(ALLEGRO_BITMAP* picture, int frames, double rest,
                                     ALLEGRO_COLOR (*tintAt)(int frame), std::function<void()> before) {
  return std::make_unique<Fade>(picture, frames, rest, tintAt, std::move(before));
}

SurfaceMode surfaceMode() { return currentMode(); }

void setSurfaceMode(SurfaceMode m) {
  mode = m;
  modeSerial = displaySerial();
}
