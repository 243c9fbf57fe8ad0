#include "platform/folders.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "data/files.h"
#include "play/game.h"
#include "platform/platform.h"

#ifndef MUGCELLAR_SHARE_FROM_BIN
#define MUGCELLAR_SHARE_FROM_BIN "../share/mug-cellar"
#endif

namespace fs = std::filesystem;

namespace {

constexpr const char* levelFileName = "data.txt";

std::string asFolder(const fs::path& path) {
  std::string s = path.lexically_normal().string();
  if (s.empty() || s.back() != '/') s += '/';
  return s;
}

// Each missing folder on the way made private to the player, as the
// base-directory convention asks.
bool makeFolders(const std::string& folder, std::string& error) {
  std::string prefix;
  for (const fs::path& part : fs::path(folder)) {
    prefix = (fs::path(prefix) / part).string();
    if (part == "/" || part.empty()) continue;
    if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) {
      error = "cannot make " + prefix + ": " + std::strerror(errno);
      return false;
    }
  }
  struct stat st;
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    error = folder + " is not a folder";
    return false;
  }
  return true;
}

std::string executableDir(const char* argv0) {
  char path[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  std::string exe = n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string(argv0 ? argv0 : "");
  fs::path dir = fs::path(exe).parent_path();
  std::error_code ec;
  fs::path absolute = fs::absolute(dir.empty() ? fs::path(".") : dir, ec);
  return ec ? dir.string() : absolute.string();
}

}  // namespace

GameFolders gameFoldersFor(const std::string& exeDir, const char* xdgDataHome, const char* home) {
  std::error_code ec;
  fs::path beside = fs::path(exeDir) / "media";
  if (fs::is_directory(beside, ec)) return {asFolder(beside), asFolder(beside)};
  GameFolders folders{asFolder(fs::path(exeDir) / MUGCELLAR_SHARE_FROM_BIN), ""};
  // A relative XDG_DATA_HOME is invalid and is ignored.
  if (xdgDataHome && xdgDataHome[0] == '/')
    folders.data = asFolder(fs::path(xdgDataHome) / "mug-cellar");
  else if (home && home[0] == '/')
    folders.data = asFolder(fs::path(home) / ".local/share/mug-cellar");
  return folders;
}

bool prepareDataFolder(const GameFolders& folders, std::string& error) {
  if (folders.data.empty()) {
    error = "no folder for the saved progress: neither XDG_DATA_HOME nor HOME names one";
    return false;
  }
  if (folders.data == folders.media) return true;
  if (!makeFolders(folders.data, error)) return false;
  std::string target = folders.data + levelFileName;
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

void findGameFolders(const char* argv0) {
  const char* home = std::getenv("HOME");
  if (!home || !home[0]) {
    const struct passwd* user = ::getpwuid(::getuid());
    home = user ? user->pw_dir : nullptr;
  }
  GameFolders folders = gameFoldersFor(executableDir(argv0), std::getenv("XDG_DATA_HOME"), home);
  std::string error;
  if (!prepareDataFolder(folders, error)) I_Error("%s", error.c_str());
  useGameFolders(folders.media, folders.data);
}
