#include "shell/command_line.h"
#include "shell/folders.h"
#include "shell/game.h"
#include "shell/main_loop.h"
#include "shell/platform.h"

int main(int argc, char** argv) {
  openStandardDescriptors();
  int status = handleCommandLine(argc, argv);
  if (status >= 0) return status;
  I_CatchQuitSignals();
  findGameFolders(argv[0]);
  if (!lockDataFolder()) return 1;
  return runGame();
}
