// Finding the game's folders from where its executable lies.
#pragma once

#include <string>

struct GameFolders {
  std::string media;  // read-only, ends in '/'
  std::string data;   // the player's, ends in '/'; empty when none can be named
};

// The program's own names for its folders.
struct FolderNames {
  std::string data;          // the player's folder under the data home
  std::string shareFromExe;  // the installed media, relative to the executable's folder
};

// The folders of a game whose executable lies in exeDir. A media/ folder
// beside the executable means a build tree, which keeps the player's files
// in that media/ too. Otherwise the game is installed: its media in the
// share folder relative to the executable (so the tree can be moved), the
// player's files in $XDG_DATA_HOME/<data>/, by default
// ~/.local/share/<data>/. xdgDataHome and home are as the environment
// gives them, null when unset.
GameFolders gameFoldersFor(const FolderNames& names, const std::string& exeDir, const char* xdgDataHome,
                           const char* home);

// Makes every missing folder on the way to folder, private to the player.
// False, with the reason in error, when it cannot.
bool makeFolders(const std::string& folder, std::string& error);

// The folder of the running executable (argv0's when /proc does not say).
std::string executableDir(const char* argv0);
