#include "platform/trace.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "platform/platform.h"

namespace {

enum class TraceState { unknown, off, on };

TraceState state = TraceState::unknown;
std::FILE* file = nullptr;

bool openTrace() {
  if (state == TraceState::unknown) {
    const char* path = I_Knob("TRACE");
    file = path && *path ? std::fopen(path, "a") : nullptr;
    if (path && *path && !file) I_Warning("cannot write the trace file %s", path);
    state = file ? TraceState::on : TraceState::off;
  }
  return state == TraceState::on;
}

}  // namespace

bool I_Tracing() { return openTrace(); }

void I_Trace(const char* format, ...) {
  if (!openTrace()) return;
  // Before the library starts there is no clock to read.
  double clock = platform.drivenClock || al_is_system_installed() ? I_WallTime() : 0.0;
  std::fprintf(file, "%ld %.3f ", platform.flips, clock);
  va_list args;
  va_start(args, format);
  std::vfprintf(file, format, args);
  va_end(args);
  std::fputc('\n', file);
  // A harness reads the file while the game runs, and a killed game must
  // not lose the lines it wrote.
  std::fflush(file);
}

void I_ResetTrace() {
  if (file) std::fclose(file);
  file = nullptr;
  state = TraceState::unknown;
}
