#include "platform/program.h"

#include <cstdlib>

namespace {

// Made on first use: a test's static set-up may describe the program before
// this file's globals would be made.
ProgramInfo& program() {
  static ProgramInfo info;
  return info;
}

}  // namespace

void I_DescribeProgram(const ProgramInfo& info) { program() = info; }

const ProgramInfo& I_Program() { return program(); }

const char* I_Knob(const char* name) {
  if (program().envPrefix.empty()) return nullptr;
  return std::getenv((program().envPrefix + name).c_str());
}
