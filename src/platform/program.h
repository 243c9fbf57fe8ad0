// What the platform is told of the program it serves, by the program, before
// the library starts: the platform has no name, key or picture of its own.
#pragma once

#include <string>

struct ProgramInfo {
  std::string title;        // the window's title
  std::string command;      // every message on stderr starts with it and ": "
  std::string envPrefix;    // its environment's knobs: <envPrefix>TRACE, <envPrefix>SLOW_DISPLAY
  int quitKey = 0;          // the key a quit signal holds down
  int pictureWidth = 0;     // the one picture every screen draws
  int pictureHeight = 0;
};

void I_DescribeProgram(const ProgramInfo& info);
const ProgramInfo& I_Program();
// The environment's knob of that name under the program's prefix, null when unset.
const char* I_Knob(const char* name);
