// Where the screens draw. They build their pictures over what the display
// showed last (fades, panels, texts that stay). Where the picture is kept
// across flips (an off-screen picture, or a back buffer the display keeps)
// they draw on it directly; where it is not, they
// draw on an off-screen copy that is shown at every flip, so the player sees
// the same picture on both kinds of display.
#pragma once

#include <allegro5/allegro.h>

#include <functional>
#include <memory>

#include "draw/frame_state.h"

enum class SurfaceMode {
  unknown,     // not yet probed on this display
  backBuffer,  // the display keeps its back buffer: draw on it
  copy,        // it does not: draw on an off-screen copy
};

// Held by every screen and transition while it runs. The outermost one takes
// over the picture its caller left in the back buffer (probing the display
// once) and, on leaving, puts the last picture shown back there, so the
// caller goes on drawing over what the player sees.
class ScreenScope {
 public:
  ScreenScope();
  ~ScreenScope();
  ScreenScope(const ScreenScope&) = delete;
  ScreenScope& operator=(const ScreenScope&) = delete;
};

// Makes the surface the drawing target.
void targetScreen();

// Drawing is on at all (off in a headless replay): the pictures that later
// frames are made from (canvases, snapshots) are made then, drawn frame or not.
bool drawingAtAll();

// This frame is drawn from here on, as a frame that a screen or a sequence
// goes on from must be. True when it had been drawn so far; if not, what it
// drew so far is missing from the picture.
bool drawThisFrame();

// The last frame of a sequence is held from here, before it draws, until the
// ticker has shown it (FrameEnd::heldDrawing): that frame and the one after
// it are drawn, as what follows draws over the sequence's last picture.
// Returns last.
bool holdDrawingIf(bool last);

// Before a frame is shown: the surface's picture goes to the back buffer
// where it is drawn off-screen.
void surfaceToBackBuffer();

// A fade whose frames the caller shows, drawing its own things over each:
// `picture` laid over the surface's picture as it stands at the start, once
// more per frame, each time tinted. It ends where the sum of the frames says.
// Each frame is drawn whole from the sum, so frames not drawn leave nothing
// out. Uses canvasSnapshot while it lives; the picture may be null for a
// fade to black.
class FadeOver {
 public:
  explicit FadeOver(ALLEGRO_BITMAP* picture);
  // Draws the next frame's picture on the surface; shows nothing.
  void drawFrame(ALLEGRO_COLOR tint);
  // The picture as the frames so far left it, drawn again.
  void redraw();

 private:
  ALLEGRO_BITMAP* picture_;
  float start_ = 1.0f;          // weight of the picture the fade began on
  float reach_[3] = {0, 0, 0};  // weights of the faded-in picture, per channel
};

// Lays `picture` over the surface `frames` times, each tinted by tintAt(i),
// shown and followed by a rest of `rest` seconds. `before` runs in the first
// frame, before the fade takes the surface's picture: it composes what the
// fade goes to, once what came before has ended.
std::unique_ptr<FrameState> fadeOnto(ALLEGRO_BITMAP* picture, int frames, double rest,
                                     ALLEGRO_COLOR (*tintAt)(int frame), std::function<void()> before = {});

SurfaceMode surfaceMode();
// Tests: choose the mode for the current display (unknown probes again).
void setSurfaceMode(SurfaceMode mode);
