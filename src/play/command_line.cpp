#include "play/command_line.h"

#include <allegro5/allegro.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "data/settings.h"
#include "platform/platform.h"
#include "play/data_folder.h"
#include "screens/action_keys.h"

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
    "\n";

constexpr const char* folders =
    "\n"
    "An installed game keeps the player's progress in $XDG_DATA_HOME/mug-cellar/\n"
    "(by default ~/.local/share/mug-cellar/); one run from its build tree keeps\n"
    "it in the media/ folder beside the executable.\n";


std::string keysParagraph() {
  return "Keys: " + keysLabel(Action::walkUp, 4, "arrows") + " move, " + keysLabel(Action::undo, 1, "Z or Backspace") +
         " takes a step back, " + keysLabel(Action::restart, 1, "Space or R") + " restarts\nthe level, " +
         keysLabel(Action::help, 1, "I") + " help, " + keysLabel(Action::menu, 1, "M") + " menu, " +
         keysLabel(Action::hint, 1, "H") + " shows the way, " + keysLabel(Action::fullScreen, 1, "F11") +
         " window or full screen,\n" + keysLabel(Action::quit, 1, "Escape") + " quits.\n";
}

std::string padButton(PadAction a) { return std::to_string(padBindings.buttons[int(a)]); }

std::string padParagraph() {
  return "Gamepad: the left stick or the d-pad moves; button " + padButton(PadAction::undo) + " takes a step back,\n" +
         padButton(PadAction::restart) + " restarts, " + padButton(PadAction::hint) + " shows the way, " +
         padButton(PadAction::help) + " help, " + padButton(PadAction::menu) + " menu; in the menus " +
         padButton(PadAction::choose) + " chooses,\n" + padButton(PadAction::back) + " goes back.\n"
         "Both are changed on the menu's Keys and Gamepad pages, or by lines such as\n"
         "\"key up = W, Up\" and \"pad undo = 4\" in settings.txt.\n";
}

// The player's keys, when the keyboard can name them; without a display, the defaults.
void readPlayersKeys(const char* argv0) {
  lookAtGameFolders(argv0);
  if (!al_init() || !al_install_keyboard()) return;
  readSettings();
  useSettingsKeys();
}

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
      std::fputs((usage + keysParagraph() + padParagraph() + folders).c_str(), stderr);
      return 2;
    }
  }
  if (help) {
    readPlayersKeys(argv[0]);
    std::fputs((usage + keysParagraph() + padParagraph() + folders).c_str(), stdout);
    return finish(stdout);
  }
  if (version) {
    std::fputs("Mug Cellar " MUGCELLAR_VERSION "\n", stdout);
    return finish(stdout);
  }
  return -1;
}
