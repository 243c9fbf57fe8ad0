#include "shell/folders.h"
#include "shell/main_loop.h"

int main(int, char** argv) {
  findGameFolders(argv[0]);
  return runGame();
}
