// The keyboard and mouse as polled once per frame, and the control under the
// pointer. Mouse tests use the pointer of the poll before the last one.
#pragma once

#include <allegro5/allegro.h>

#include "platform/pad.h"

#include <bitset>
#include <string>
#include <string_view>

struct InputSnapshot {
  ALLEGRO_KEYBOARD_STATE keyboardState;  // keyboard as of the last poll
  ALLEGRO_MOUSE_STATE mouseState;        // mouse as of the last poll
  int prevMouseX;                        // pointer x of the poll before the last
  int prevMouseY;                        // pointer y of the poll before the last
  int prevMouseButtons;                  // buttons of the poll before the last
  int hoverTarget;                       // the control under the pointer, 0 for none
  std::bitset<ALLEGRO_KEY_MAX> usedUp;   // keys that read as up until a poll finds them released
  int usedUpButtons;                     // mouse buttons likewise
  std::bitset<padButtonCount> padButtons;       // pad buttons held, less the used-up ones
  std::bitset<padDirCount> padDirs;             // where the pad points, likewise
  std::bitset<padButtonCount> usedUpPadButtons;  // as usedUp, for the pad
  std::bitset<padDirCount> usedUpPadDirs;
};

extern InputSnapshot input;

struct PicturePoint {
  int x, y;
};

// The picture pixel under pixel (x, y) of a window of the given size, where
// the picture is shown scaled to fit; (-1, -1) over the bars around it.
PicturePoint pictureFromWindow(int x, int y, int windowWidth, int windowHeight);

// Reads the devices: used-up keys and buttons read as up, the ones let go
// since are free again. The hover target is left at 0 for the caller to settle.
void readInput();
// takeKey for every key, mouse and pad button down in the last poll, so that a
// press that has done its work (stopped a demonstration) does nothing more.
void takeHeldInput();
// Any key, mouse or pad button down, or the pad pointing, in the last poll.
bool anyInputHeld();
bool keyHeld(int keycode);
// A held key that has done its work: it reads as up from now until a poll
// finds it released, so the screen a press closed does not hand the same
// press on to the one that called it.
bool takeKey(int keycode);
// A click: the pointer was on target and only the primary button was held.
bool clicked(int target);
// The pad as keys are read: held, and taken as takeKey takes a key.
bool padButtonHeld(int button);
bool takePadButton(int button);
bool padPointing(PadDir d);
bool takePadPointing(PadDir d);

// No key, no mouse or pad button down, the pad pointing nowhere, and the pointer where it was a poll
// before, so the next poll shows the same hover and acts on nothing.
bool inputAtRest();

// The keyboard's name for a key, as the settings file writes it: Allegro's
// name with only its first letter in capitals ("Backspace", "Pad 0"); empty
// for no key. The keyboard must be installed.
std::string keyName(int keycode);
// The key of that name, in any case; 0 for none.
int keyNamed(std::string_view name);
