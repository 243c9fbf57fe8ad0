#include "platform/input.h"

#include "platform/display.h"
#include "platform/platform.h"
#include "platform/trace.h"

InputSnapshot input{};

namespace {

constexpr int keyWords = sizeof(ALLEGRO_KEYBOARD_STATE::__key_down__internal__) / sizeof(unsigned int);

// Mostly no key is used up: one look at the whole set spares a test per key.
// A used-up key counts again only once a poll has seen it up; the trace says
// when, so that a scripted player knows its next press will be a new one.
void applyUsedUp() {
  for (int k = 0; input.usedUp.any() && k < ALLEGRO_KEY_MAX; ++k) {
    if (!input.usedUp[k]) continue;
    if (al_key_down(&input.keyboardState, k)) {
      I_SetKeyIn(input.keyboardState, k, false);
    } else {
      input.usedUp[k] = false;
      I_Trace("key free %d", k);
    }
  }
  input.usedUpButtons &= input.mouseState.buttons;
  input.mouseState.buttons &= ~input.usedUpButtons;
}

}  // namespace

PicturePoint pictureFromWindow(int x, int y, int windowWidth, int windowHeight) {
  PictureFit fit = fitPicture(windowWidth, windowHeight);
  if (x < fit.x || y < fit.y || x >= fit.x + fit.width || y >= fit.y + fit.height) return {-1, -1};
  // The picture pixel under the window pixel's centre.
  return {(2 * (x - fit.x) + 1) * pictureWidth() / (2 * fit.width),
          (2 * (y - fit.y) + 1) * pictureHeight() / (2 * fit.height)};
}

void readInput() {
  input.hoverTarget = 0;
  input.prevMouseX = input.mouseState.x;
  input.prevMouseY = input.mouseState.y;
  input.prevMouseButtons = input.mouseState.buttons;
  I_ReadMouse(&input.mouseState);
  PicturePoint p = pictureFromWindow(input.mouseState.x, input.mouseState.y, displayWidth(), displayHeight());
  input.mouseState.x = p.x;
  input.mouseState.y = p.y;
  I_ReadKeyboard(&input.keyboardState);
  applyUsedUp();
}

void takeHeldInput() {
  for (int k = 0; k < ALLEGRO_KEY_MAX; ++k) takeKey(k);
  input.usedUpButtons |= input.mouseState.buttons;
  input.mouseState.buttons = 0;
}

bool anyInputHeld() {
  for (int i = 0; i < keyWords; ++i)
    if (input.keyboardState.__key_down__internal__[i] != 0) return true;
  return input.mouseState.buttons != 0;
}

bool keyHeld(int keycode) { return al_key_down(&input.keyboardState, keycode); }

bool takeKey(int keycode) {
  if (!keyHeld(keycode)) return false;
  // A quit signal holds the quit key for every loop in turn, down to the main loop.
  if (I_QuitSignalled()) return true;
  input.usedUp[keycode] = true;
  I_SetKeyIn(input.keyboardState, keycode, false);
  return true;
}

bool clicked(int target) { return input.hoverTarget == target && input.prevMouseButtons == 1; }

bool inputAtRest() {
  for (int k = 1; k < ALLEGRO_KEY_MAX; ++k)
    if (keyHeld(k)) return false;
  const ALLEGRO_MOUSE_STATE& m = input.mouseState;
  return m.buttons == 0 && input.prevMouseButtons == 0 && m.x == input.prevMouseX && m.y == input.prevMouseY;
}
