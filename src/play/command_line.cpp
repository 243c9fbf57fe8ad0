#include "play/command_line.h"

#include <cstdio>
#include <cstring>

#include "platform/platform.h"

#ifndef MUGCELLAR_VERSION
#define MUGCELLAR_VERSION "unknown"
#endif

namespace {

constexpr const char* usage =
    "Usage: mugcellar [--help | --version]\n"
    "Mug Cellar, a puzzle game: collect the mugs, take the exit key and leave\n"
    "through the door.\n"
    "\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Keys: arrows move, Z or Backspace takes a step back, Space or R restarts\n"
    "the level, I help, M menu, H shows the way, F11 window or full screen,\n"
    "Escape quits.\n"
    "\n"
    "An installed game keeps the player's progress in $XDG_DATA_HOME/mug-cellar/\n"
    "(by default ~/.local/share/mug-cellar/); one run from its build tree keeps\n"
    "it in the media/ folder beside the executable.\n";

// A --help piped into a full disk or a closed pipe is a failure, not a success.
int finish(std::FILE* stream) {
  if (std::fflush(stream) == 0 && !std::ferror(stream)) return 0;
  I_Warning("cannot write the answer");
  return 1;
}

}  // namespace

int handleCommandLine(int argc, char** argv) {
  bool help = false, version = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      help = true;
    } else if (std::strcmp(argv[i], "--version") == 0) {
      version = true;
    } else {
      I_Warning("unknown option '%s'", argv[i]);
      std::fputs(usage, stderr);
      return 2;
    }
  }
  if (help) {
    std::fputs(usage, stdout);
    return finish(stdout);
  }
  if (version) {
    std::fputs("Mug Cellar " MUGCELLAR_VERSION "\n", stdout);
    return finish(stdout);
  }
  return -1;
}
