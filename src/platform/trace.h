// An event log for test harnesses and bug reports. When the TRACE knob names
// a file, every I_Trace call appends one line to it:
//   <frame> <clock> <event words...>
// where frame is the number of frames shown so far and clock is I_GetTime().
// With the variable unset nothing is opened or written, and nothing the game
// does or draws depends on it.
#pragma once

// One event, printf-style, without the line end.
void I_Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));

// True when a trace file is being written (callers may skip costly arguments).
bool I_Tracing();

// Tests: forget the opened file so the variable is read again.
void I_ResetTrace();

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
