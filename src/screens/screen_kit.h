// Small pieces the screens share: the display's close button, the centred
// labels' hover boxes, sheet patches and keys.
#pragma once

#include <allegro5/allegro.h>
#include <allegro5/allegro_font.h>

#include "draw/frame_state.h"
#include "draw/screen_surface.h"
#include "platform/trace.h"
#include "screens/controls.h"

// An event queue on the display's close button, for as long as a screen runs.
class CloseWatch {
 public:
  CloseWatch();
  ~CloseWatch();
  CloseWatch(const CloseWatch&) = delete;
  CloseWatch& operator=(const CloseWatch&) = delete;
  // Takes one pending event; true when it was the close button.
  bool closeRequested();
  // The display made anew (F11) is watched too.
  void watchDisplay();

 private:
  ALLEGRO_EVENT_QUEUE* queue_;
};

// The hover box of a label centred on x = 512: width w, rows top < y <= bottom.
// Its ends are 512 - w/2 (excluded) and 511 + w/2, halves truncated.
bool labelBoxHolds(int labelWidth, int top, int bottom, int x, int y);

// Width of text line n as drawn (plain), 0 without a font.
int textLineWidth(const ALLEGRO_FONT* font, int n);

// A patch of the sprite sheet stretched over a rectangle, tinted or not.
void drawSheetPatch(float sx, float sy, float sw, float sh, float dx, float dy, float dw, float dh);
void drawTintedSheetPatch(ALLEGRO_COLOR tint, float sx, float sy, float sw, float sh, float dx, float dy, float dw,
                          float dh);
// A region of the sprite sheet at its own size.
void drawSheetRegion(float sx, float sy, float sw, float sh, float dx, float dy);

bool enterHeld();  // Enter, keypad Enter or the pad's choose button

// A screen's items by keyboard alone, beside the pointer. The first focus key
// shows the focus where it starts, drawn as the hover; the next ones move it,
// each press once. The pointer moved or a button pressed hands back to the
// mouse. While the focus shows, Enter, keypad Enter, Space or the pad's
// choose button choose it. The pad points as the arrows do.
class KeyFocus {
 public:
  // step: the item a move leads to from an item (itself where none).
  KeyFocus(int start, int (*step)(int item, FocusMove move)) : item_(start), step_(step) {}
  // After the poll, before the screen reads the hover.
  void update();
  bool shown() const { return shown_; }
  int item() const { return item_; }
  // The focus shows and a choosing key was pressed, which is used up.
  bool chosen();

 private:
  int item_;
  int (*step_)(int, FocusMove);
  bool shown_ = false;
  int pointerX_ = 0, pointerY_ = 0;  // where the pointer stood while the keys led
};

// A screen's picture goes on into a fade or another screen: this frame is
// drawn, and if it had not been so far, the screen draws its picture again.
void handOver(void (*drawScreen)());

// The help and about pages: composed in canvasB (after the darkening
// transition where the page asks for it), faded in, then shown until Escape,
// Enter or a click on the back label (text line 5 centred at y = backLabelY),
// which hands the player back with the level fading in.
class ComposedPage : public FrameState {
 public:
  ComposedPage(const char* name, int fadeFrames, double fadeRest, int backLabelY);
  void enter(ScreenStack& stack) override;
  FrameEnd tick(ScreenStack& stack) override;

 protected:
  virtual bool transition() const = 0;
  // Draws the page into canvasB and targets the screen again.
  virtual void compose() = 0;

 private:
  FrameEnd leave(ScreenStack& stack);

  ScreenScope scope_;
  TraceScreen traced_;
  int fadeFrames_;
  double fadeRest_;
};

// The longest sleep between frames of a screen at rest; input ends it at once.
inline constexpr double screenRest = 0.25;
