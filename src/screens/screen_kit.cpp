/*
 * Holds helpers the screens share: a close-button event queue, hover boxes for labels centred on x
 * = 512, sprite-sheet drawing that does nothing while I_Drawing is false, and keyboard focus that
 * passes control between the pointer and the keys. ComposedPage is the base of the help and about
 * pages. Its enter stacks a fade over the optional darkening transition. Its tick draws canvasB
 * and the hover of the back label, and leaves on back, a click on that label, or Enter by pushing
 * a level fade.
 */
#include "screens/screen_kit.h"

#include "data/text_table.h"
#include "draw/assets.h"
#include "draw/draw.h"
#include "draw/screen_surface.h"
#include "draw/text_line.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "screens/action_keys.h"
#include "screens/controls.h"

// Without an installed Allegro system the queue stays null, and watchDisplay and the destructor
// skip it.
CloseWatch::CloseWatch() : queue_(al_is_system_installed() ? al_create_event_queue() : nullptr) { watchDisplay(); }

void CloseWatch::watchDisplay() {
  if (queue_ && gameDisplay()) al_register_event_source(queue_, al_get_display_event_source(gameDisplay()));
}

CloseWatch::~CloseWatch() {
  if (queue_) al_destroy_event_queue(queue_);
}

bool CloseWatch::closeRequested() {
  ALLEGRO_EVENT event;
  // Only one event is taken per call, so any other pending event is used up and dropped.
  return I_NextEvent(queue_, &event) && event.type == ALLEGRO_EVENT_DISPLAY_CLOSE;
}

bool labelBoxHolds(int labelWidth, int top, int bottom, int x, int y) {
  // Example: labelWidth 101 gives half 50, so x runs over 463..561, which is 99 columns.
  int half = labelWidth / 2;
  return x > 512 - half && x <= 511 + half && y > top && y <= bottom;
}

int textLineWidth(const ALLEGRO_FONT* font, int n) { return font ? al_get_text_width(font, textLine(n).c_str()) : 0; }

void drawSheetPatch(float sx, float sy, float sw, float sh, float dx, float dy, float dw, float dh) {
  if (I_Drawing()) al_draw_scaled_bitmap(assets.atlas, sx, sy, sw, sh, dx, dy, dw, dh, 0);
}

void drawTintedSheetPatch(ALLEGRO_COLOR tint, float sx, float sy, float sw, float sh, float dx, float dy, float dw,
                          float dh) {
  if (I_Drawing()) al_draw_tinted_scaled_bitmap(assets.atlas, tint, sx, sy, sw, sh, dx, dy, dw, dh, 0);
}

void drawSheetRegion(float sx, float sy, float sw, float sh, float dx, float dy) {
  if (I_Drawing()) al_draw_bitmap_region(assets.atlas, sx, sy, sw, sh, dx, dy, 0);
}

bool enterHeld() {
  return keyHeld(ALLEGRO_KEY_ENTER) || keyHeld(ALLEGRO_KEY_PAD_ENTER) || padActionHeld(PadAction::choose);
}

namespace {

FocusMove takeFocusMove() {
  bool shift = keyHeld(ALLEGRO_KEY_LSHIFT) || keyHeld(ALLEGRO_KEY_RSHIFT);
  if (takeKey(ALLEGRO_KEY_TAB)) return shift ? FocusMove::previous : FocusMove::next;
  if (takeAction(Action::walkUp)) return FocusMove::up;
  if (takeAction(Action::walkDown)) return FocusMove::down;
  if (takeAction(Action::walkLeft)) return FocusMove::left;
  if (takeAction(Action::walkRight)) return FocusMove::right;
  return FocusMove::none;
}

}  // namespace

void KeyFocus::update() {
  bool pointerMoved = input.prevMouseX != pointerX_ || input.prevMouseY != pointerY_;
  // A pointer move or a button press since the focus appeared hides the focus and hands control
  // back to the mouse.
  if (shown_ && (pointerMoved || input.prevMouseButtons != 0)) shown_ = false;
  FocusMove move = takeFocusMove();
  if (move == FocusMove::none) return;
  // The first key press only shows the focus at its current item; later presses move it through
  // step_.
  if (shown_) item_ = step_(item_, move);
  shown_ = true;
  // Records where the pointer stands, so that only later movement counts as a move.
  pointerX_ = input.prevMouseX;
  pointerY_ = input.prevMouseY;
  I_Trace("focus %d", item_);
}

bool KeyFocus::chosen() {
  if (!shown_) return false;
  // Taken: the screen the choice opens must not see the same press.
  bool enter = takeKey(ALLEGRO_KEY_ENTER), padEnter = takeKey(ALLEGRO_KEY_PAD_ENTER), space = takeKey(ALLEGRO_KEY_SPACE);
  bool button = takePadButton(padBindings.buttons[int(PadAction::choose)]);
  return enter || padEnter || space || button;
}

void handOver(void (*drawScreen)()) {
  if (!drawThisFrame()) drawScreen();
}

namespace {

// All four channels are equal, so at a = 128 the page is drawn at half strength.
ALLEGRO_COLOR growingTint(int a) { return al_map_rgba(a, a, a, a); }

// Shared by every ComposedPage and set in its constructor, so the page built last decides where
// the back label is.
int pageBackLabelY = 0;

bool overBackLabel() {
  int backWidth = textLineWidth(assets.fontRegular20, 5);
  return labelBoxHolds(backWidth, pageBackLabelY, pageBackLabelY + 19, input.prevMouseX, input.prevMouseY);
}

void drawPage() {
  if (I_Drawing()) al_draw_bitmap(assets.canvasB, 0, 0, 0);
  if (overBackLabel())
    drawTextLine(assets.fontRegular20, al_map_rgb(222, 222, 222), 512, pageBackLabelY, ALLEGRO_ALIGN_CENTRE, 5);
}


}  // namespace

ComposedPage::ComposedPage(const char* name, int fadeFrames, double fadeRest, int backLabelY)
    : traced_(name), fadeFrames_(fadeFrames), fadeRest_(fadeRest) {
  pageBackLabelY = backLabelY;
}

// The page fades in once the transition under it has ended: the transition
// is pushed last, so that it runs first.
void ComposedPage::enter(ScreenStack& stack) {
  // The page is composed inside the fade's callback, and only while drawing is on.
  stack.push(fadeOnto(assets.canvasB, fadeFrames_, fadeRest_, growingTint, [this] {
    if (I_Drawing()) compose();
  }));
  if (transition()) stack.push(screenTransition(stack.scene()));
}

FrameEnd ComposedPage::tick(ScreenStack& stack) {
  // Back is taken before pollInput; the click and Enter tests read the newly polled input.
  if (takeBack()) return leave(stack);
  pollInput();
  drawPage();
  if (overBackLabel()) {
    input.hoverTarget = hoverBackLabel;
    if (clicked(hoverBackLabel)) return leave(stack);
  }
  if (enterHeld()) return leave(stack);
  return FrameEnd::shownThenWait();
}

FrameEnd ComposedPage::leave(ScreenStack& stack) {
  // Keeps this frame's picture, ends the page, then stacks the level fade; returning none shows no
  // frame of the page's own.
  handOver(drawPage);
  finish();
  stack.push(levelFade(stack.scene()));
  return FrameEnd::none();
}
