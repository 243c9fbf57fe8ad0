#include "platform/command_line.h"
#include "platform/folders.h"
#include "play/game.h"
#include "play/main_loop.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  openStandardDescriptors();
  int status = handleCommandLine(argc, argv);
  if (status >= 0) return status;
  I_CatchQuitSignals();
  findGameFolders(argv[0]);
  if (!lockDataFolder()) return 1;
  return runGame();
}
