/*
 * Turns Allegro joystick events into a held pad state. padEventFrom copies the fields the game
 * needs out of an ALLEGRO_EVENT. applyPadEvent folds one such event into PadState, and
 * PadState::pointing reads a direction back from the engaged axes. Axes use two thresholds, so a
 * stick wobbling around either one does not toggle the direction.
 */
#include "platform/pad.h"

#include <cmath>

namespace {

// Worked cases: at 0.6 the result is 1. At 0.2 it is 0. At 0.4 it is 1 if it was 1, and 0 if it
// was 0. At -0.4 after 1 it is 0, because the stick crossed the middle.
int engagedAfter(int was, float pos) {
  float push = std::fabs(pos);
  if (push > stickEngage) return pos > 0 ? 1 : -1;
  if (push < stickRelease) return 0;
  // Between the two the stick keeps what it had, unless it crossed over.
  return was != 0 && (was > 0) == (pos > 0) ? was : 0;
}

}  // namespace

bool PadState::pointing(PadDir d) const {
  // Left and right read axis 0 and up and down axis 1; right and down are positive. Left, for
  // example, is a -1 on axis 0 from either source.
  int axis = d == PadDir::left || d == PadDir::right ? 0 : 1;
  int sign = d == PadDir::right || d == PadDir::down ? 1 : -1;
  for (const auto& source : engaged)
    if (source[axis] == sign) return true;
  return false;
}

void applyPadEvent(PadState& state, const PadEvent& event) {
  switch (event.kind) {
    case PadEventKind::axis: {
      // Only the left stick and d-pads walk: the other sticks, and triggers
      // that rest at one end, would walk by themselves.
      if ((event.stick != 0 && !event.dpad) || event.axis < 0 || event.axis > 1) return;
      // A d-pad's events go to source 1 whatever stick number the driver gives it.
      int& engaged = state.engaged[event.dpad ? 1 : 0][event.axis];
      engaged = engagedAfter(engaged, event.pos);
      return;
    }
    case PadEventKind::buttonDown:
    case PadEventKind::buttonUp:
      // Buttons beyond the bitset's size are ignored.
      if (event.button >= 0 && event.button < padButtonCount)
        state.buttons[event.button] = event.kind == PadEventKind::buttonDown;
      return;
    case PadEventKind::configuration: state = PadState{}; return;
  }
}

bool padEventFrom(const ALLEGRO_EVENT& event, PadEvent& out) {
  const ALLEGRO_JOYSTICK_EVENT& j = event.joystick;
  // Cleared first, so the fields an event kind does not set read as their defaults.
  out = PadEvent{};
  switch (event.type) {
    case ALLEGRO_EVENT_JOYSTICK_AXIS:
      out.kind = PadEventKind::axis;
      out.stick = j.stick;
      out.axis = j.axis;
      out.pos = j.pos;
      // The stick counts as a d-pad only when the driver flags it digital; with no joystick it
      // stays false.
      out.dpad = j.id && (al_get_joystick_stick_flags(j.id, j.stick) & ALLEGRO_JOYFLAG_DIGITAL) != 0;
      return true;
    case ALLEGRO_EVENT_JOYSTICK_BUTTON_DOWN:
    case ALLEGRO_EVENT_JOYSTICK_BUTTON_UP:
      out.kind = event.type == ALLEGRO_EVENT_JOYSTICK_BUTTON_DOWN ? PadEventKind::buttonDown : PadEventKind::buttonUp;
      out.button = j.button;
      return true;
    case ALLEGRO_EVENT_JOYSTICK_CONFIGURATION: out.kind = PadEventKind::configuration; return true;
    default: return false;
  }
}
