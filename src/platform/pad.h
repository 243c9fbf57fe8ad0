// A gamepad as its driver reports it: sticks, d-pads and numbered buttons.
// The events become a held state here, in one pure step that the devices'
// reader and the tests alike feed.
#pragma once

#include <allegro5/allegro.h>

#include <array>
#include <bitset>

// The driver numbers at most this many buttons on a pad.
inline constexpr int padButtonCount = 32;

enum class PadEventKind { axis, buttonDown, buttonUp, configuration };

// What the game needs of a joystick event.
struct PadEvent {
  PadEventKind kind = PadEventKind::axis;
  int stick = 0;         // axis events: the stick, 0 the left one
  bool dpad = false;     // axis events: the stick is digital, a d-pad
  int axis = 0;          // 0 across, 1 up and down
  float pos = 0.0f;      // -1 left or up .. 1 right or down
  int button = 0;        // button events
};

// Where a pad points, from its left stick or a d-pad.
enum class PadDir { up, down, left, right };
inline constexpr int padDirCount = 4;

// A stick counts as pushed past stickEngage and as back only below
// stickRelease, so that a hand resting near the edge neither walks nor
// stutters.
inline constexpr float stickEngage = 0.5f;
inline constexpr float stickRelease = 0.3f;

struct PadState {
  std::bitset<padButtonCount> buttons;
  // By source (0 the left stick, 1 a d-pad) and axis: -1, 0 or 1.
  std::array<std::array<int, 2>, 2> engaged{};
  bool pointing(PadDir d) const;
};

// One event's change. A configuration event (a pad plugged in or out)
// lets go of everything: a pad that went away leaves nothing held, and one
// still there reports again at its next move.
void applyPadEvent(PadState& state, const PadEvent& event);

// The joystick event as a pad event; false for any other event.
bool padEventFrom(const ALLEGRO_EVENT& event, PadEvent& out);
