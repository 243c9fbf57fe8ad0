#pragma once

#include <string>

// Where the game's files are: the read-only media (pictures, fonts, sounds,
// texts, the pristine levels) and the player's writable data folder (the
// levels with the highest level reached, the progress). Start-up settles
// both once; until then, as in tests, both are media/
// under the working directory. Folder names end in '/'.
struct GamePaths {
  std::string mediaDir;
  std::string dataDir;
  std::string storedLevels;  // data.txt in the data folder
  std::string plainLevels;   // dataXX.txt in the data folder, while the game runs
  std::string bestMugs;      // dataB.txt in the data folder
  std::string stars;         // dataC.txt in the data folder
  std::string texts;         // teksty_100.txt among the media: the Polish texts
  std::string textsEnglish;  // texts_en.txt among the media
  std::string settings;      // settings.txt in the data folder: the window
  std::string solutions;     // solutions.txt among the media
  std::string stepBests;     // steps.txt in the data folder: the fewest steps by level
  std::string ownBests;      // own.txt in the data folder: the bests of own levels and packs
  std::string packs;         // packs/ in the data folder: each file or folder in it a pack
};

extern GamePaths gamePaths;

// Points every path at the two folders.
void useGameFolders(const std::string& mediaDir, const std::string& dataDir);
