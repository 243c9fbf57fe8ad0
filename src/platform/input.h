// The keyboard and mouse as polled once per frame, and the control under the
// pointer. Mouse tests use the pointer of the poll before the last one.
#pragma once

#include <allegro5/allegro.h>

#include <bitset>

#include "board/board.h"

struct InputSnapshot {
  ALLEGRO_KEYBOARD_STATE keyboardState;  // keyboard as of the last poll
  ALLEGRO_MOUSE_STATE mouseState;        // mouse as of the last poll
  int prevMouseX;                        // pointer x of the poll before the last
  int prevMouseY;                        // pointer y of the poll before the last
  int prevMouseButtons;                  // buttons of the poll before the last
  int hoverTarget;                       // 0, grid cell 1..50, buttons 101..103, or a screen's own
  std::bitset<ALLEGRO_KEY_MAX> usedUp;   // keys that read as up until a poll finds them released
  int usedUpButtons;                     // mouse buttons likewise
};

extern InputSnapshot input;

enum HoverTarget : int {
  hoverNone = 0,
  hoverHelpButton = 101,
  hoverRestartButton = 102,
  hoverMenuButton = 103,
  hoverBackLabel = 99,
  hoverMenuItem0 = 61,  // 61..66, the main menu's six items
  hoverResetYes = 104,
  hoverResetNo = 105,
};

// The picture pixel under pixel (x, y) of a window of the given size, where
// the picture is shown scaled to fit; (-1, -1) over the bars around it.
Point pictureFromWindow(int x, int y, int windowWidth, int windowHeight);

// Used-up keys and buttons read as up; the ones let go since are free again.
void pollInput();
// takeKey for every key and mouse button down in the last poll, so that a
// press that has done its work (stopped a demonstration) does nothing more.
void takeHeldInput();
// Any key or mouse button down in the last poll.
bool anyInputHeld();
// The target under (x, y) among the top-bar buttons and the level grid.
int hoverTargetAt(int x, int y);
bool keyHeld(int keycode);
// A held key that has done its work: it reads as up from now until a poll
// finds it released, so the screen a press closed does not hand the same
// press on to the one that called it.
bool takeKey(int keycode);
// A click: the pointer was on target and only the primary button was held.
bool clicked(int target);
