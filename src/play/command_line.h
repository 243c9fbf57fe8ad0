// The game's command line: --help, --version and --export, nothing else.
#pragma once

#include <string>

// Answers --help, --version or --export, or a mistake, on the standard streams.
// Returns the exit status when the process should end there, -1 when the
// game should start (no arguments).
int handleCommandLine(int argc, char** argv);

// --edit [FILE]: the game opens in the level editor, on FILE when given,
// and ends when the editor is left.
struct EditAsk {
  bool asked = false;
  std::string file;
};
extern EditAsk editAsk;
