/*
 * Writes trace lines and watches for the kill point, both set up on first use: the first I_Trace
 * or I_Tracing reads the TRACE and KILL_AT knobs and caches the outcome in state. Each event is
 * formatted, appended with the frame count and clock, flushed, then matched against the kill
 * point. I_ResetTrace makes the next call read the knobs again.
 */
#include "platform/trace.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/platform.h"

namespace {

// unknown means the knobs have not been read since start or since the last I_ResetTrace.
enum class TraceState { unknown, off, on };

TraceState state = TraceState::unknown;
std::FILE* file = nullptr;
std::optional<KillPoint> killPoint;
// Matching events seen since the knobs were last read.
long killCount = 0;

void readKillKnob() {
  const char* text = I_Knob("KILL_AT");
  killPoint = text ? I_ParseKillPoint(text) : std::nullopt;
  killCount = 0;
  if (text && *text && !killPoint)
    I_Warning("%sKILL_AT=%s is not <event>[:N] with N from 1 to 1000000; ignored", I_Program().envPrefix.c_str(),
              text);
}

bool openTrace() {
  if (state == TraceState::unknown) {
    const char* path = I_Knob("TRACE");
    file = path && *path ? std::fopen(path, "a") : nullptr;
    if (path && *path && !file) I_Warning("cannot write the trace file %s", path);
    readKillKnob();
    // A kill point alone turns tracing on, so events are still formatted and counted when there is
    // no file to write.
    state = file || killPoint ? TraceState::on : TraceState::off;
  }
  return state == TraceState::on;
}

__attribute__((format(printf, 1, 0))) std::string formatted(const char* format, va_list args) {
  va_list copy;
  va_copy(copy, args);
  // The first call only measures, on a copy, because it consumes the va_list it is given.
  int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (length < 0) return {};
  std::vector<char> text(static_cast<size_t>(length) + 1);
  std::vsnprintf(text.data(), text.size(), format, args);
  return std::string(text.data(), static_cast<size_t>(length));
}

void killIfNamed(const std::string& event) {
  if (!killPoint || !I_NamesEvent(event, killPoint->event)) return;
  // With KILL_AT=death:2 the second event starting with the word death kills the process; its line
  // is already flushed by then.
  if (++killCount == killPoint->nth) kill(getpid(), SIGKILL);
}

std::string trimmed(const std::string& text) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

bool I_Tracing() { return openTrace(); }

void I_Trace(const char* format, ...) {
  if (!openTrace()) return;
  va_list args;
  va_start(args, format);
  std::string event = formatted(format, args);
  va_end(args);
  if (file) {
    // Before the library starts there is no clock to read.
    double clock = platform.drivenClock || al_is_system_installed() ? I_WallTime() : 0.0;
    std::fprintf(file, "%ld %.3f %s\n", platform.flips, clock, event.c_str());
    // A harness reads the file while the game runs, and a killed game must
    // not lose the lines it wrote.
    std::fflush(file);
  }
  killIfNamed(event);
}

void I_ResetTrace() {
  if (file) std::fclose(file);
  file = nullptr;
  state = TraceState::unknown;
}

std::optional<KillPoint> I_ParseKillPoint(const char* text) {
  if (!text) return std::nullopt;
  std::string value = text;
  KillPoint point;
  size_t colon = value.rfind(':');
  if (colon != std::string::npos) {
    std::string count = value.substr(colon + 1);
    char* end = nullptr;
    errno = 0;
    point.nth = std::strtol(count.c_str(), &end, 10);
    // Examples: death:0, death: and death:x are rejected; a bare death keeps nth at 1.
    if (count.empty() || *end || errno == ERANGE || point.nth < 1 || point.nth > 1000000) return std::nullopt;
    value.resize(colon);
  }
  point.event = trimmed(value);
  // The last colon splits off the count, so a:b:3 leaves the event a:b, which is rejected here.
  if (point.event.empty() || point.event.find(':') != std::string::npos) return std::nullopt;
  return point;
}

bool I_NamesEvent(const std::string& text, const std::string& event) {
  // The event must be a whole-word prefix: jump names "jump 3 4" but not "jumped".
  return text.compare(0, event.size(), event) == 0 && (text.size() == event.size() || text[event.size()] == ' ');
}
