/*
 * Builds every file path by joining a media folder or a data folder with a fixed file name. The
 * joining is plain string concatenation, so both folders must already end in '/'. useGameFolders
 * replaces the whole shared gamePaths value at once.
 */
#include "data/paths.h"

namespace {

GamePaths pathsIn(const std::string& mediaDir, const std::string& dataDir) {
  // The brace list fills GamePaths in field order, so a new field needs its entry at the same
  // place here.
  return {mediaDir,
          dataDir,
          dataDir + "data.txt",
          dataDir + "dataXX.txt",
          dataDir + "dataB.txt",
          dataDir + "dataC.txt",
          mediaDir + "teksty_100.txt",
          mediaDir + "texts_en.txt",
          dataDir + "settings.txt",
          mediaDir + "solutions.txt",
          dataDir + "steps.txt",
          dataDir + "own.txt",
          dataDir + "packs/"};
}

}  // namespace

// Until findGameFolders runs (and in tests), media/ under the working directory.
GamePaths gamePaths = pathsIn("media/", "media/");

void useGameFolders(const std::string& mediaDir, const std::string& dataDir) {
  gamePaths = pathsIn(mediaDir, dataDir);
}
