#include "platform/display.h"

#include <GL/glx.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "platform/platform.h"
#include "platform/trace.h"

namespace {

ALLEGRO_DISPLAY* display = nullptr;
DisplayShape shape{};                    // the mode, and the window's size to remember
int smallestWindowWidth = 1, smallestWindowHeight = 1;
ALLEGRO_BITMAP* offScreen = nullptr;     // the picture while the display is another size
ALLEGRO_EVENT_QUEUE* resizes = nullptr;  // the display's own events, read for its resizes
int holds = 0;
int serial = 0;
bool windowPlaced = false;  // the window's place, kept while full screen
int windowX = 0, windowY = 0;

bool scaleIsWhole(const PictureFit& fit) { return fit.width % pictureWidth() == 0; }

// A new off-screen picture, filtered for the scale it is shown at, holding
// what `from` holds.
void makeOffScreen(ALLEGRO_BITMAP* from, bool linear) {
  int flags = al_get_new_bitmap_flags();
  al_set_new_bitmap_flags(flags | (linear ? ALLEGRO_MIN_LINEAR | ALLEGRO_MAG_LINEAR : 0));
  ALLEGRO_BITMAP* picture = al_create_bitmap(pictureWidth(), pictureHeight());
  al_set_new_bitmap_flags(flags);
  if (!picture) I_Error("cannot create a %d x %d off-screen picture", pictureWidth(), pictureHeight());
  if (from) copyPicture(from, picture);
  if (offScreen) al_destroy_bitmap(offScreen);
  offScreen = picture;
}

bool linearFilter(const ALLEGRO_BITMAP* picture) {
  return (al_get_bitmap_flags(const_cast<ALLEGRO_BITMAP*>(picture)) & ALLEGRO_MAG_LINEAR) != 0;
}

// Puts the picture where the display's present size wants it, keeping what
// it holds.
void settlePicture() {
  if (!display) return;
  int w = al_get_display_width(display), h = al_get_display_height(display);
  bool exact = w == pictureWidth() && h == pictureHeight();
  if (exact && !(offScreen && holds > 0)) {
    if (offScreen) {
      copyPicture(offScreen, al_get_backbuffer(display));
      al_destroy_bitmap(offScreen);
      offScreen = nullptr;
    }
    return;
  }
  bool linear = !scaleIsWhole(fitPicture(w, h));
  if (!offScreen)
    makeOffScreen(al_get_backbuffer(display), linear);
  else if (linearFilter(offScreen) != linear)
    makeOffScreen(offScreen, linear);
}

// The back buffer's content is not kept over a resize: the frame goes
// off-screen first, then the picture settles at the new size.
void takeResizes() {
  if (!resizes) return;
  bool resized = false;
  ALLEGRO_EVENT event;
  while (al_get_next_event(resizes, &event))
    if (event.type == ALLEGRO_EVENT_DISPLAY_RESIZE) resized = true;
  if (!resized) return;
  if (!offScreen) makeOffScreen(al_get_backbuffer(display), false);
  al_acknowledge_resize(display);
  I_Trace("resized %dx%d", displayWidth(), displayHeight());
}

void drawScaledPicture() {
  ALLEGRO_STATE state;
  al_store_state(&state, ALLEGRO_STATE_TARGET_BITMAP | ALLEGRO_STATE_BLENDER);
  al_set_target_backbuffer(display);
  al_clear_to_color(al_map_rgb(0, 0, 0));
  al_set_blender(ALLEGRO_ADD, ALLEGRO_ONE, ALLEGRO_ZERO);
  PictureFit fit = fitPicture(displayWidth(), displayHeight());
  al_draw_scaled_bitmap(offScreen, 0, 0, pictureWidth(), pictureHeight(), fit.x, fit.y, fit.width, fit.height, 0);
  al_restore_state(&state);
}

// Full screen goes on the monitor that holds the window's middle.
int adapterUnderWindow() {
  if (!display) return -1;
  int x, y;
  al_get_window_position(display, &x, &y);
  x += displayWidth() / 2;
  y += displayHeight() / 2;
  for (int i = 0; i < al_get_num_video_adapters(); ++i) {
    ALLEGRO_MONITOR_INFO m;
    if (al_get_monitor_info(i, &m) && x >= m.x1 && x < m.x2 && y >= m.y1 && y < m.y2) return i;
  }
  return -1;
}

// A remembered window larger than the desktop it opens on is made to fit.
void fitWindowToDesktop(int& w, int& h) {
  ALLEGRO_MONITOR_INFO m;
  if (!al_get_monitor_info(0, &m)) return;
  w = std::clamp(w, smallestWindowWidth, std::max(smallestWindowWidth, m.x2 - m.x1));
  h = std::clamp(h, smallestWindowHeight, std::max(smallestWindowHeight, m.y2 - m.y1));
}

ALLEGRO_DISPLAY* createWindow() {
  int w = shape.windowWidth, h = shape.windowHeight;
  fitWindowToDesktop(w, h);
  al_set_new_display_flags(ALLEGRO_WINDOWED | ALLEGRO_RESIZABLE);
  if (windowPlaced) al_set_new_window_position(windowX, windowY);
  ALLEGRO_DISPLAY* made = al_create_display(w, h);
  al_set_new_window_position(INT_MAX, INT_MAX);
  if (!made && (w != pictureWidth() || h != pictureHeight())) made = al_create_display(pictureWidth(), pictureHeight());
  if (made) {
    al_set_window_constraints(made, smallestWindowWidth, smallestWindowHeight, 0, 0);
    al_apply_window_constraints(made, true);
  }
  return made;
}

// Made at the monitor's own size: without a window manager nobody else
// would make the window cover the screen.
ALLEGRO_DISPLAY* createFullScreen(int adapter) {
  ALLEGRO_MONITOR_INFO m{0, 0, pictureWidth(), pictureHeight()};
  al_get_monitor_info(adapter < 0 ? 0 : adapter, &m);
  al_set_new_display_flags(ALLEGRO_FULLSCREEN_WINDOW);
  al_set_new_display_adapter(adapter);
  al_set_new_window_position(m.x1, m.y1);
  ALLEGRO_DISPLAY* made = al_create_display(m.x2 - m.x1, m.y2 - m.y1);
  al_set_new_window_position(INT_MAX, INT_MAX);
  al_set_new_display_adapter(ALLEGRO_DEFAULT_DISPLAY_ADAPTER);
  return made;
}

void openOn(int adapter) {
  al_set_new_display_option(ALLEGRO_VSYNC, 2, ALLEGRO_SUGGEST);  // never wait for the retrace
  al_set_new_window_title(I_Program().title.c_str());
  display = shape.fullScreen ? createFullScreen(adapter) : nullptr;
  if (!display) {
    shape.fullScreen = false;  // a screen that cannot go full screen still gets a window
    display = createWindow();
  }
  if (!display) I_Error("cannot open a %d x %d window", shape.windowWidth, shape.windowHeight);
  ++serial;
  int rate = al_get_display_refresh_rate(display);
  platform.refresh = rate > 0 ? 1.0 / rate : 1.0 / 60;
  I_Trace("display %s %dx%d", shape.fullScreen ? "full-screen-window" : "window", displayWidth(), displayHeight());
  resizes = al_create_event_queue();
  if (resizes) al_register_event_source(resizes, al_get_display_event_source(display));
  settlePicture();
  targetPicture();
}

void closeOnly() {
  if (resizes) al_destroy_event_queue(resizes);
  resizes = nullptr;
  I_DestroyDisplay(display);
  display = nullptr;
}

}  // namespace

void copyPicture(ALLEGRO_BITMAP* src, ALLEGRO_BITMAP* dst) {
  ALLEGRO_STATE state;
  al_store_state(&state, ALLEGRO_STATE_TARGET_BITMAP | ALLEGRO_STATE_BLENDER);
  al_set_target_bitmap(dst);
  al_set_blender(ALLEGRO_ADD, ALLEGRO_ONE, ALLEGRO_ZERO);
  al_draw_bitmap(src, 0, 0, 0);
  al_restore_state(&state);
}

PictureFit fitPicture(int windowWidth, int windowHeight) {
  // Whole steps of 4 x 3 pixels keep the shape exact.
  int step = std::max(1, std::min(windowWidth / 4, windowHeight / 3));
  int width = 4 * step, height = 3 * step;
  return {(windowWidth - width) / 2, (windowHeight - height) / 2, width, height};
}

void openDisplay(const DisplayShape& wish, int smallestWidth, int smallestHeight) {
  shape = wish;
  smallestWindowWidth = smallestWidth;
  smallestWindowHeight = smallestHeight;
  openOn(ALLEGRO_DEFAULT_DISPLAY_ADAPTER);
}

void closeDisplay() {
  if (display && !shape.fullScreen) {
    shape.windowWidth = displayWidth();
    shape.windowHeight = displayHeight();
  }
  closeOnly();
  if (offScreen) al_destroy_bitmap(offScreen);
  offScreen = nullptr;
}

void toggleFullScreen() {
  if (!display) return;
  // The frame last drawn is kept off-screen: bitmaps outlive the display.
  if (!offScreen) makeOffScreen(al_get_backbuffer(display), false);
  int adapter = ALLEGRO_DEFAULT_DISPLAY_ADAPTER;
  if (!shape.fullScreen) {
    shape.windowWidth = displayWidth();
    shape.windowHeight = displayHeight();
    al_get_window_position(display, &windowX, &windowY);
    windowPlaced = true;
    adapter = adapterUnderWindow();
  }
  closeOnly();
  shape.fullScreen = !shape.fullScreen;
  openOn(adapter);
}

DisplayShape displayShape() {
  DisplayShape now = shape;
  if (now.windowWidth <= 0 || now.windowHeight <= 0) now.windowWidth = pictureWidth(), now.windowHeight = pictureHeight();
  if (display && !shape.fullScreen) {
    now.windowWidth = displayWidth();
    now.windowHeight = displayHeight();
  }
  return now;
}

ALLEGRO_DISPLAY* gameDisplay() { return display; }

ALLEGRO_BITMAP* framePicture() {
  if (offScreen) return offScreen;
  return display ? al_get_backbuffer(display) : nullptr;
}

void targetPicture() {
  if (ALLEGRO_BITMAP* picture = framePicture()) al_set_target_bitmap(picture);
}

bool pictureOffScreen() { return offScreen != nullptr; }

void showPicture() {
  if (!display) return;
  ALLEGRO_BITMAP* target = al_get_target_bitmap();
  bool onPicture = target == framePicture();
  takeResizes();
  settlePicture();
  if (offScreen) drawScaledPicture();
  al_flip_display();
  al_set_target_bitmap(onPicture ? framePicture() : target);
}

void holdPictureOffScreen(bool hold) { holds = std::max(0, holds + (hold ? 1 : -1)); }

int displayWidth() { return display ? al_get_display_width(display) : pictureWidth(); }

int displayHeight() { return display ? al_get_display_height(display) : pictureHeight(); }

int displaySerial() { return serial; }

namespace {

double lastPulse = -1.0;  // wall time of the last "shown" line

// A pulse, so that a harness can tell a slow game from a stuck one: every 50
// frames, and any frame shown a quarter second after the last pulse. Written
// once the frame is handed to the display, so that a picture taken after the
// line is read is no older than that frame.
void tracePulse() {
  if (!I_Tracing()) return;
  double now = I_WallTime();
  if (platform.flips % 50 != 1 && now - lastPulse < 0.25 && now >= lastPulse) return;
  lastPulse = now;
  I_Trace("shown");
}

// The test knob of a slow display: each shown frame costs so much more, or
// waits for the next 1/60 s as a display synchronised to its refresh would.
void slowDown() {
  double wait = platform.slowDisplay;
  if (platform.slowDisplayToRefresh) {
    double now = I_WallTime() * 60.0;
    wait += (std::floor(now) + 1.0 - now) / 60.0;
  }
  I_SleepWall(wait);
}

}  // namespace

void I_FlipDisplay() {
  ++platform.flips;
  bool showable = platform.showFrames && platform.drawing && al_get_current_display();
  bool shownNow = showable && I_Drawing();
  double shownAt = I_WallTime();
  if (shownNow) {
    showPicture();
    if (platform.loseBackBuffer) {
      ALLEGRO_BITMAP* target = al_get_target_bitmap();
      al_set_target_backbuffer(al_get_current_display());
      al_clear_to_color(al_map_rgb(255, 0, 255));
      al_set_target_bitmap(target);
    }
    slowDown();
    ++platform.shown;
    if (platform.onShow) platform.onShow();
    tracePulse();
  }
  I_EndFrame(showable, shownNow, shownAt);
}

namespace {

constexpr int glxDestroyWindowRequest = 32;  // X_GLXDestroyWindow
int glxOpcode = -1;
XErrorHandler earlierXErrorHandler = nullptr;

int ignoreGoneGlxWindow(Display* x, XErrorEvent* error) {
  if (error->request_code == glxOpcode && error->minor_code == glxDestroyWindowRequest) return 0;
  return earlierXErrorHandler ? earlierXErrorHandler(x, error) : 0;
}

// The X server gone (a session ended, a server died, a busy server that
// reset the connection): Xlib would call exit(), and exit handlers crash on
// the dead connection, or hang: the library's waits for its X thread, which
// waits for a lock the failed call may hold. The game ends at once instead,
// saying why; its files hold what the last save wrote.
int endOnLostXServer(Display*) {
  static const char message[] = ": lost the connection to the X server\n";
  const std::string& command = I_Program().command;
  [[maybe_unused]] ssize_t written = write(STDERR_FILENO, command.data(), command.size());
  written = write(STDERR_FILENO, message, sizeof message - 1);
  _exit(1);
}

}  // namespace

void I_EndOnLostXServer() { XSetIOErrorHandler(endOnLostXServer); }

// Allegro 5.2 destroys a display's GLX window on its other X connection, where
// the GL library does not know it: the library keeps the window's back buffer
// (3 MB at 1024 x 768) for good, once for every display made. Destroyed
// again on the connection of the GL context, it is let go; the X server,
// which dropped the window already, answers with an error that is expected.
void I_DestroyDisplay(ALLEGRO_DISPLAY* gone) {
  if (!gone) return;
  al_set_target_backbuffer(gone);
  Display* glx = glXGetCurrentDisplay();
  GLXDrawable window = glXGetCurrentDrawable();
  al_destroy_display(gone);
  if (!glx || !window) return;
  if (glxOpcode < 0) {
    int event, error;
    if (!XQueryExtension(glx, "GLX", &glxOpcode, &event, &error)) return;
    earlierXErrorHandler = XSetErrorHandler(ignoreGoneGlxWindow);
  }
  glXDestroyWindow(glx, window);
  XSync(glx, False);
}

namespace {

bool samePixel(ALLEGRO_COLOR a, ALLEGRO_COLOR b) {
  unsigned char ar, ag, ab, br, bg, bb;
  al_unmap_rgb(a, &ar, &ag, &ab);
  al_unmap_rgb(b, &br, &bg, &bb);
  return ar == br && ag == bg && ab == bb;
}

}  // namespace

// The probe's flips are really shown, whether the frame was to be drawn or not.
bool displayKeepsBackBuffer() {
  I_HoldDrawing();
  ALLEGRO_BITMAP* target = al_get_target_bitmap();
  ALLEGRO_BITMAP* back = framePicture();
  bool kept = true;
  for (ALLEGRO_COLOR mark : {al_map_rgb(3, 250, 7), al_map_rgb(250, 5, 251)}) {
    al_set_target_bitmap(back);
    al_put_pixel(0, 0, mark);
    I_FlipDisplay();
    kept = kept && samePixel(al_get_pixel(back, 0, 0), mark);
  }
  al_set_target_bitmap(target);
  I_ReleaseDrawing();
  return kept;
}
