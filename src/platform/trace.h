// An event log for test harnesses and bug reports. When the TRACE knob names
// a file, every I_Trace call appends one line to it:
//   <frame> <clock> <event words...>
// where frame is the number of frames shown so far and clock is I_GetTime().
// With the variable unset nothing is opened or written, and nothing the game
// does or draws depends on it.
#pragma once

#include <optional>
#include <string>

// One event, printf-style, without the line end.
void I_Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));

// True when a trace file is being written (callers may skip costly arguments).
bool I_Tracing();

// Tests: forget the opened file so the variable is read again.
void I_ResetTrace();

// The KILL_AT knob, "<event>[:N]" (N 1 by default): the game sends itself
// SIGKILL right after it writes the Nth trace line whose event starts with
// those words. A harness polling the trace from outside can miss a moment
// as short as the one between two saves; this cannot.
struct KillPoint {
  std::string event;
  long nth = 1;
};
// Null for an empty or malformed value (N is 1 to a million).
std::optional<KillPoint> I_ParseKillPoint(const char* text);
// Whether an event's text is one the kill point names: its first words.
bool I_NamesEvent(const std::string& text, const std::string& event);

// "enter <name>" now and "leave <name>" when the scope ends, so a screen's
// leave line comes after its closing fade, once play can go on.
class TraceScreen {
 public:
  explicit TraceScreen(const char* name) : name_(name) { I_Trace("enter %s", name_); }
  ~TraceScreen() { I_Trace("leave %s", name_); }
  TraceScreen(const TraceScreen&) = delete;
  TraceScreen& operator=(const TraceScreen&) = delete;

 private:
  const char* name_;
};
