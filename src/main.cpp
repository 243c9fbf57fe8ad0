/*
 * Program entry: prepares the process, settles the command line, finds and locks the data folder,
 * then runs the game.
 */
#include "data/paths.h"
#include "platform/platform.h"
#include "platform/process.h"
#include "play/command_line.h"
#include "play/data_folder.h"
#include "play/game_identity.h"
#include "play/main_loop.h"

int main(int argc, char** argv) {
  openStandardDescriptors();
  describeGame();
  int status = handleCommandLine(argc, argv);
  // A non-negative status ends the program at once.
  if (status >= 0) return status;
  I_CatchQuitSignals();
  findGameFolders(argv[0]);
  if (!lockFolder(gamePaths.dataDir)) return 1;
  return runGame();
}
