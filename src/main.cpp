#include "shell/folders.h"
#include "shell/game.h"
#include "shell/main_loop.h"
#include "shell/platform.h"

int main(int, char** argv) {
  openStandardDescriptors();
  I_CatchQuitSignals();
  findGameFolders(argv[0]);
  if (!lockDataFolder()) return 1;
  return runGame();
}
