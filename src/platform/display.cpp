#include "platform/display.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "data/settings.h"
#include "play/game.h"
#include "platform/trace.h"

namespace {

ALLEGRO_BITMAP* offScreen = nullptr;     // the picture while the display is another size
ALLEGRO_EVENT_QUEUE* resizes = nullptr;  // the display's own events, read for its resizes
int holds = 0;
int serial = 0;
bool windowPlaced = false;  // the window's place, kept while full screen
int windowX = 0, windowY = 0;

bool scaleIsWhole(const PictureFit& fit) { return fit.width % pictureWidth == 0; }

// A new off-screen picture, filtered for the scale it is shown at, holding
// what `from` holds.
void makeOffScreen(ALLEGRO_BITMAP* from, bool linear) {
  int flags = al_get_new_bitmap_flags();
  al_set_new_bitmap_flags(flags | (linear ? ALLEGRO_MIN_LINEAR | ALLEGRO_MAG_LINEAR : 0));
  ALLEGRO_BITMAP* picture = al_create_bitmap(pictureWidth, pictureHeight);
  al_set_new_bitmap_flags(flags);
  if (!picture) I_Error("cannot create a %d x %d off-screen picture", pictureWidth, pictureHeight);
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
  if (!assets.display) return;
  int w = al_get_display_width(assets.display), h = al_get_display_height(assets.display);
  bool exact = w == pictureWidth && h == pictureHeight;
  if (exact && !(offScreen && holds > 0)) {
    if (offScreen) {
      copyPicture(offScreen, al_get_backbuffer(assets.display));
      al_destroy_bitmap(offScreen);
      offScreen = nullptr;
    }
    return;
  }
  bool linear = !scaleIsWhole(fitPicture(w, h));
  if (!offScreen)
    makeOffScreen(al_get_backbuffer(assets.display), linear);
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
  if (!offScreen) makeOffScreen(al_get_backbuffer(assets.display), false);
  al_acknowledge_resize(assets.display);
  I_Trace("resized %dx%d", displayWidth(), displayHeight());
}

void drawScaledPicture() {
  ALLEGRO_STATE state;
  al_store_state(&state, ALLEGRO_STATE_TARGET_BITMAP | ALLEGRO_STATE_BLENDER);
  al_set_target_backbuffer(assets.display);
  al_clear_to_color(al_map_rgb(0, 0, 0));
  al_set_blender(ALLEGRO_ADD, ALLEGRO_ONE, ALLEGRO_ZERO);
  PictureFit fit = fitPicture(displayWidth(), displayHeight());
  al_draw_scaled_bitmap(offScreen, 0, 0, pictureWidth, pictureHeight, fit.x, fit.y, fit.width, fit.height, 0);
  al_restore_state(&state);
}

// Full screen goes on the monitor that holds the window's middle.
int adapterUnderWindow() {
  if (!assets.display) return -1;
  int x, y;
  al_get_window_position(assets.display, &x, &y);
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
  int w = settings.windowWidth, h = settings.windowHeight;
  fitWindowToDesktop(w, h);
  al_set_new_display_flags(ALLEGRO_WINDOWED | ALLEGRO_RESIZABLE);
  if (windowPlaced) al_set_new_window_position(windowX, windowY);
  ALLEGRO_DISPLAY* display = al_create_display(w, h);
  al_set_new_window_position(INT_MAX, INT_MAX);
  if (!display && (w != pictureWidth || h != pictureHeight)) display = al_create_display(pictureWidth, pictureHeight);
  if (display) {
    al_set_window_constraints(display, smallestWindowWidth, smallestWindowHeight, 0, 0);
    al_apply_window_constraints(display, true);
  }
  return display;
}

// Made at the monitor's own size: without a window manager nobody else
// would make the window cover the screen.
ALLEGRO_DISPLAY* createFullScreen(int adapter) {
  ALLEGRO_MONITOR_INFO m{0, 0, pictureWidth, pictureHeight};
  al_get_monitor_info(adapter < 0 ? 0 : adapter, &m);
  al_set_new_display_flags(ALLEGRO_FULLSCREEN_WINDOW);
  al_set_new_display_adapter(adapter);
  al_set_new_window_position(m.x1, m.y1);
  ALLEGRO_DISPLAY* display = al_create_display(m.x2 - m.x1, m.y2 - m.y1);
  al_set_new_window_position(INT_MAX, INT_MAX);
  al_set_new_display_adapter(ALLEGRO_DEFAULT_DISPLAY_ADAPTER);
  return display;
}

void openOn(int adapter) {
  al_set_new_display_option(ALLEGRO_VSYNC, 2, ALLEGRO_SUGGEST);  // never wait for the retrace
  al_set_new_window_title("Mug Cellar");
  assets.display = game.displayMode == 1 ? createFullScreen(adapter) : nullptr;
  if (!assets.display) {
    game.displayMode = 0;  // a screen that cannot go full screen still gets a window
    assets.display = createWindow();
  }
  if (!assets.display) I_Error("cannot open a %d x %d window", settings.windowWidth, settings.windowHeight);
  ++serial;
  I_Trace("display %s %dx%d", game.displayMode == 1 ? "full-screen-window" : "window", displayWidth(), displayHeight());
  resizes = al_create_event_queue();
  if (resizes) al_register_event_source(resizes, al_get_display_event_source(assets.display));
  settlePicture();
  targetPicture();
}

void closeOnly() {
  if (resizes) al_destroy_event_queue(resizes);
  resizes = nullptr;
  I_DestroyDisplay(assets.display);
  assets.display = nullptr;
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

void openDisplay() { openOn(ALLEGRO_DEFAULT_DISPLAY_ADAPTER); }

void closeDisplay() {
  if (assets.display && game.displayMode == 0) {
    settings.windowWidth = displayWidth();
    settings.windowHeight = displayHeight();
  }
  closeOnly();
  if (offScreen) al_destroy_bitmap(offScreen);
  offScreen = nullptr;
}

void toggleFullScreen() {
  if (!assets.display) return;
  // The frame last drawn is kept off-screen: bitmaps outlive the display.
  if (!offScreen) makeOffScreen(al_get_backbuffer(assets.display), false);
  int adapter = ALLEGRO_DEFAULT_DISPLAY_ADAPTER;
  if (game.displayMode == 0) {
    settings.windowWidth = displayWidth();
    settings.windowHeight = displayHeight();
    al_get_window_position(assets.display, &windowX, &windowY);
    windowPlaced = true;
    adapter = adapterUnderWindow();
  }
  closeOnly();
  game.displayMode = game.displayMode == 0 ? 1 : 0;
  openOn(adapter);
  settings.fullScreen = game.displayMode;
  if (!saveSettings()) std::fprintf(stderr, "cannot save the window settings to %s\n", gamePaths.settings.c_str());
}

ALLEGRO_BITMAP* framePicture() {
  if (offScreen) return offScreen;
  return assets.display ? al_get_backbuffer(assets.display) : nullptr;
}

void targetPicture() {
  if (ALLEGRO_BITMAP* picture = framePicture()) al_set_target_bitmap(picture);
}

bool pictureOffScreen() { return offScreen != nullptr; }

void showPicture() {
  if (!assets.display) return;
  ALLEGRO_BITMAP* target = al_get_target_bitmap();
  bool onPicture = target == framePicture();
  takeResizes();
  settlePicture();
  if (offScreen) drawScaledPicture();
  al_flip_display();
  al_set_target_bitmap(onPicture ? framePicture() : target);
}

void holdPictureOffScreen(bool hold) { holds = std::max(0, holds + (hold ? 1 : -1)); }

int displayWidth() { return assets.display ? al_get_display_width(assets.display) : pictureWidth; }

int displayHeight() { return assets.display ? al_get_display_height(assets.display) : pictureHeight; }

int displaySerial() { return serial; }
