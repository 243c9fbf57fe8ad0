/*
 * Works out where the game reads its media and keeps the player's files, and makes those folders.
 * executableDir finds the running binary's folder. gameFoldersFor turns that folder and the
 * environment into two folder strings ending in '/'; the player's one is empty when no home is
 * known. makeFolders then creates a path one part at a time. The functions share no state, and
 * gameFoldersFor takes the environment as arguments, so any values can be passed in.
 */
#include "platform/folders.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Normal form with a trailing slash, so callers can append file names directly: "a/./b/../c"
// becomes "a/c/".
std::string asFolder(const fs::path& path) {
  std::string s = path.lexically_normal().string();
  if (s.empty() || s.back() != '/') s += '/';
  return s;
}

}  // namespace

// Each missing folder on the way made private to the player, as the
// base-directory convention asks.
bool makeFolders(const std::string& folder, std::string& error) {
  std::string prefix;
  // For "/home/u/game" the parts are "/", "home", "u", "game", so prefix grows "/", "/home",
  // "/home/u", "/home/u/game".
  for (const fs::path& part : fs::path(folder)) {
    prefix = (fs::path(prefix) / part).string();
    // The root needs no making, and a trailing slash yields an empty last part that names nothing
    // new.
    if (part == "/" || part.empty()) continue;
    if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) {
      error = "cannot make " + prefix + ": " + std::strerror(errno);
      return false;
    }
  }
  // EEXIST also comes back when a plain file holds the name, so the result is checked as a
  // directory.
  struct stat st;
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    error = folder + " is not a folder";
    return false;
  }
  return true;
}

std::string executableDir(const char* argv0) {
  char path[PATH_MAX];
  // readlink does not add a terminator and returns the byte count, so the string is built from
  // that count. One byte is kept spare.
  ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  std::string exe = n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string(argv0 ? argv0 : "");
  // A bare program name has no parent, so the empty result falls back to ".", made absolute.
  fs::path dir = fs::path(exe).parent_path();
  std::error_code ec;
  fs::path absolute = fs::absolute(dir.empty() ? fs::path(".") : dir, ec);
  // If the absolute path cannot be formed, the relative folder is returned as it is.
  return ec ? dir.string() : absolute.string();
}

GameFolders gameFoldersFor(const FolderNames& names, const std::string& exeDir, const char* xdgDataHome,
                           const char* home) {
  std::error_code ec;
  fs::path beside = fs::path(exeDir) / "media";
  // A build tree keeps the player's files in its own media folder too.
  if (fs::is_directory(beside, ec)) return {asFolder(beside), asFolder(beside)};
  // The player's folder stays empty unless one of the two variables below gives an absolute base.
  GameFolders folders{asFolder(fs::path(exeDir) / names.shareFromExe), ""};
  // A relative XDG_DATA_HOME is invalid and is ignored.
  if (xdgDataHome && xdgDataHome[0] == '/')
    folders.data = asFolder(fs::path(xdgDataHome) / names.data);
  else if (home && home[0] == '/')
    folders.data = asFolder(fs::path(home) / ".local/share" / names.data);
  return folders;
}
