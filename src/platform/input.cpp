/*
 * Polls the keyboard, mouse and pad once per frame into the global snapshot and answers the game's
 * questions about it. readInput saves the previous pointer and buttons, reads each device through
 * the platform layer, converts the pointer to picture pixels and then masks out what was used up.
 * takeKey, takePadButton, takePadPointing and takeHeldInput mark a press as used up, so it reads
 * as up until a later poll sees it released. applyUsedUp is where that release is noticed. Key
 * names come from the keyboard driver; they are built on first use and matched without regard to
 * case.
 */
#include "platform/input.h"

#include <cctype>
#include <vector>

#include "platform/display.h"
#include "platform/platform.h"
#include "platform/trace.h"

InputSnapshot input{};

namespace {

// Number of words in the keyboard state's key bit array. anyInputHeld scans them word by word.
constexpr int keyWords = sizeof(ALLEGRO_KEYBOARD_STATE::__key_down__internal__) / sizeof(unsigned int);

// Mostly no key is used up: one look at the whole set spares a test per key.
// A used-up key counts again only once a poll has seen it up; the trace says
// when, so that a scripted player knows its next press will be a new one.
void applyUsedUp() {
  // The loop stops as soon as no used-up key is left.
  for (int k = 0; input.usedUp.any() && k < ALLEGRO_KEY_MAX; ++k) {
    if (!input.usedUp[k]) continue;
    // A key still held keeps reading as up. Once it is seen released, its next press counts.
    if (al_key_down(&input.keyboardState, k)) {
      I_SetKeyIn(input.keyboardState, k, false);
    } else {
      input.usedUp[k] = false;
      I_Trace("key free %d", k);
    }
  }
  // Used-up buttons no longer held drop out of the set first. The rest are then cleared from what
  // the poll reports.
  input.usedUpButtons &= input.mouseState.buttons;
  input.mouseState.buttons &= ~input.usedUpButtons;
  input.usedUpPadButtons &= input.padButtons;
  input.padButtons &= ~input.usedUpPadButtons;
  input.usedUpPadDirs &= input.padDirs;
  input.padDirs &= ~input.usedUpPadDirs;
}

void readPad() {
  PadState pad;
  I_ReadPad(&pad);
  input.padButtons = pad.buttons;
  for (int d = 0; d < padDirCount; ++d) input.padDirs[d] = pad.pointing(PadDir(d));
}

}  // namespace

// Example, with the fit at x 80 and width 640 and a picture 320 wide: window x 80 gives
// (1·320)/1280 = 0, and x 719 gives (1279·320)/1280 = 319.
PicturePoint pictureFromWindow(int x, int y, int windowWidth, int windowHeight) {
  PictureFit fit = fitPicture(windowWidth, windowHeight);
  // The test is half-open, so the first pixel past the picture's right or bottom edge is already
  // off it.
  if (x < fit.x || y < fit.y || x >= fit.x + fit.width || y >= fit.y + fit.height) return {-1, -1};
  // The picture pixel under the window pixel's centre.
  return {(2 * (x - fit.x) + 1) * pictureWidth() / (2 * fit.width),
          (2 * (y - fit.y) + 1) * pictureHeight() / (2 * fit.height)};
}

// The previous pointer and buttons are saved before the read overwrites them. The used-up masks go
// last, so they apply to the fresh state.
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
  readPad();
  applyUsedUp();
}

void takeHeldInput() {
  // Through takeKey, so under a quit signal the keys stay held and are not marked.
  for (int k = 0; k < ALLEGRO_KEY_MAX; ++k) takeKey(k);
  input.usedUpButtons |= input.mouseState.buttons;
  input.mouseState.buttons = 0;
  input.usedUpPadButtons |= input.padButtons;
  input.padButtons.reset();
  input.usedUpPadDirs |= input.padDirs;
  input.padDirs.reset();
}

bool anyInputHeld() {
  for (int i = 0; i < keyWords; ++i)
    if (input.keyboardState.__key_down__internal__[i] != 0) return true;
  return input.mouseState.buttons != 0 || input.padButtons.any() || input.padDirs.any();
}

bool keyHeld(int keycode) { return al_key_down(&input.keyboardState, keycode); }

// A taken key is cleared from this poll's state at once, so later tests in the same frame also see
// it up.
bool takeKey(int keycode) {
  if (!keyHeld(keycode)) return false;
  // A quit signal holds the quit key for every loop in turn, down to the main loop.
  if (I_QuitSignalled()) return true;
  input.usedUp[keycode] = true;
  I_SetKeyIn(input.keyboardState, keycode, false);
  return true;
}

bool padButtonHeld(int button) { return button >= 0 && button < padButtonCount && input.padButtons[button]; }

bool takePadButton(int button) {
  if (!padButtonHeld(button)) return false;
  input.usedUpPadButtons[button] = true;
  input.padButtons[button] = false;
  return true;
}

bool padPointing(PadDir d) { return input.padDirs[int(d)]; }

bool takePadPointing(PadDir d) {
  if (!padPointing(d)) return false;
  input.usedUpPadDirs[int(d)] = true;
  input.padDirs[int(d)] = false;
  return true;
}

// The buttons form a bit mask, so the primary button held with another reads 3 and is no click.
bool clicked(int target) { return input.hoverTarget == target && input.prevMouseButtons == 1; }

bool inputAtRest() {
  for (int k = 1; k < ALLEGRO_KEY_MAX; ++k)
    if (keyHeld(k)) return false;
  if (input.padButtons.any() || input.padDirs.any()) return false;
  const ALLEGRO_MOUSE_STATE& m = input.mouseState;
  // A pointer that moved since the previous poll could change the hover, so it counts as activity.
  return m.buttons == 0 && input.prevMouseButtons == 0 && m.x == input.prevMouseX && m.y == input.prevMouseY;
}

namespace {

std::string titleCase(const char* name) {
  std::string s = name;
  // "PAD 0" becomes "Pad 0": the first letter upper case, every other lower.
  if (!s.empty()) s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
  for (size_t i = 1; i < s.size(); ++i) s[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(s[i])));
  return s;
}

// Built from the keyboard's own names on first use, once the keyboard is there.
const std::vector<std::string>& keyNames() {
  static std::vector<std::string> names;
  // With no keyboard the list stays empty, and the next call tries again. Index 0 is left empty.
  if (names.empty() && al_is_keyboard_installed()) {
    names.resize(ALLEGRO_KEY_MAX);
    for (int k = 1; k < ALLEGRO_KEY_MAX; ++k) names[k] = titleCase(al_keycode_to_name(k));
  }
  return names;
}

bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

std::string keyName(int keycode) {
  const std::vector<std::string>& names = keyNames();
  // Codes out of range, 0 included, give an empty name.
  return keycode > 0 && keycode < static_cast<int>(names.size()) ? names[keycode] : std::string();
}

int keyNamed(std::string_view name) {
  const std::vector<std::string>& names = keyNames();
  // The first key whose name matches in any case wins. Searching "backspace" finds the key named
  // "Backspace".
  for (int k = 1; k < static_cast<int>(names.size()); ++k)
    if (sameName(names[k], name)) return k;
  return 0;
}
