#include "data/paths.h"
#include "platform/command_line.h"
#include "platform/platform.h"
#include "platform/process.h"
#include "play/data_folder.h"
#include "play/main_loop.h"

int main(int argc, char** argv) {
  openStandardDescriptors();
  int status = handleCommandLine(argc, argv);
  if (status >= 0) return status;
  I_CatchQuitSignals();
  findGameFolders(argv[0]);
  if (!lockFolder(gamePaths.dataDir)) return 1;
  return runGame();
}
