/*
 * Decides where the game reads its media and keeps the player's saved progress, and gets that data
 * folder ready before play. foldersOf takes the home folder from HOME, or from the password entry
 * when HOME is unset or empty, and passes it to gameFoldersFor. findGameFolders then creates and
 * seeds the data folder before settling the folders. lookAtGameFolders settles them without
 * touching the disk.
 */
#include "play/data_folder.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

#include "data/files.h"
#include "platform/platform.h"
#include "play/game_identity.h"

namespace {

constexpr const char* levelFileName = "data.txt";

}  // namespace

bool prepareDataFolder(const GameFolders& folders, std::string& error) {
  if (folders.data.empty()) {
    error = "no folder for the saved progress: neither XDG_DATA_HOME nor HOME names one";
    return false;
  }
  // When playing straight from the media folder, the level file there is the one used, so nothing
  // is copied.
  if (folders.data == folders.media) return true;
  if (!makeFolders(folders.data, error)) return false;
  std::string target = folders.data + levelFileName;
  // A level file that already exists holds the player's progress and is never overwritten.
  if (::access(target.c_str(), F_OK) == 0) return true;
  std::string bytes;
  std::string pristine = folders.media + levelFileName;
  if (!readDataFile(pristine.c_str(), levelFileCap, bytes)) {
    error = "cannot read " + pristine;
    return false;
  }
  std::string writeError;
  if (!saveFilesTogether({{target, bytes}}, writeError)) {
    error = "cannot write " + writeError;
    return false;
  }
  return true;
}

namespace {

GameFolders foldersOf(const char* argv0) {
  const char* home = std::getenv("HOME");
  if (!home || !home[0]) {
    const struct passwd* user = ::getpwuid(::getuid());
    home = user ? user->pw_dir : nullptr;
  }
  return gameFoldersFor(gameFolderNames(), executableDir(argv0), std::getenv("XDG_DATA_HOME"), home);
}

}  // namespace

void lookAtGameFolders(const char* argv0) {
  GameFolders folders = foldersOf(argv0);
  useGameFolders(folders.media, folders.data);
}

void findGameFolders(const char* argv0) {
  GameFolders folders = foldersOf(argv0);
  std::string error;
  if (!prepareDataFolder(folders, error)) I_Error("%s", error.c_str());
  useGameFolders(folders.media, folders.data);
}
