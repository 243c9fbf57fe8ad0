/*
 * Builds the list of My levels from three sources in turn: the own levels folder, up to 50 folders
 * of packs/, and the command line's pack. Each pack's entries become OwnEntry values with a where
 * label and a board key; a cut pack, too many packs or a command-line pack with no level add an
 * English line to problems instead of failing. Pasting saves a level text as a new own level, and
 * recordOwnEnd writes a play's result into the own bests.
 */
#include "play/own_list.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "data/files.h"
#include "data/own_bests.h"
#include "data/paths.h"
#include "platform/platform.h"
#include "play/own_levels.h"

namespace {

// Set by useCommandLinePack; empty means no pack was given.
std::string packPath;

// More packs than anyone keeps; the rest of packs/ is left out.
constexpr size_t packCountCap = 50;

void addPack(OwnList& list, Pack pack, const std::string& label, bool own) {
  for (PackEntry& e : pack.entries) {
    OwnEntry entry;
    entry.own = own;
    // Own entries read like "levels/003.txt", pack entries like "name: 003.txt".
    entry.where = own ? label + e.file : label + ": " + e.file;
    // The key is taken before e is moved out on the next line; an unread entry gets an empty key.
    entry.key = e.ok ? boardKey(e.level.codes) : "";
    entry.read = std::move(e);
    list.entries.push_back(std::move(entry));
  }
  if (pack.cut) list.problems.push_back(label + ": more levels than a pack holds, the rest left out");
}

}  // namespace

std::string OwnEntry::name() const {
  if (read.ok && !read.level.name.empty()) return read.level.name;
  return where;
}

void useCommandLinePack(const std::string& path) { packPath = path; }
const std::string& commandLinePack() { return packPath; }

OwnList listOwnLevels() {
  OwnList list;
  std::error_code ec;
  if (std::filesystem::is_directory(ownLevelsFolder(), ec))
    addPack(list, readPack(ownLevelsFolder(), gameClockGrain), "levels/", true);
  bool cut = false;
  for (const std::string& name : folderNames(gamePaths.packs, packCountCap, true, cut))
    addPack(list, readPack(gamePaths.packs + name, gameClockGrain), name, false);
  if (cut) list.problems.push_back("packs/: more packs than are read, the rest left out");
  if (packPath.empty()) return list;
  Pack pack = readPack(packPath, gameClockGrain);
  // Only the command-line pack is held back when packProblem finds no level; its reason is listed
  // instead.
  std::string why = packProblem(pack, packPath);
  if (!why.empty()) list.problems.push_back(why);
  else addPack(list, std::move(pack), std::filesystem::path(packPath).filename().string(), false);
  return list;
}

std::string packProblem(const Pack& pack, const std::string& path) {
  if (pack.entries.empty()) return path + " holds no level";
  // A pack read as one entry with an unread message reports that message.
  if (pack.entries.size() == 1 && !pack.entries[0].unread.empty()) return pack.entries[0].unread;
  bool anyLevel = std::any_of(pack.entries.begin(), pack.entries.end(), [](const PackEntry& e) { return e.ok; });
  return anyLevel ? "" : path + " holds no level";
}

PasteOutcome pasteOwnLevel(std::string_view text) {
  PasteOutcome out;
  LevelTextRead read = readLevelText(text);
  if (!read.ok) {
    out.problems = std::move(read.problems);
    return out;
  }
  // An empty edited path makes the save take the next free number.
  out.saved = saveOwnLevel(read.level, "", out.file, out.error);
  return out;
}

bool recordOwnEnd(const OwnEntry& entry, bool won, int mugs, int points, int steps, std::string& error) {
  // The play is recorded first; the result is that of writing the file.
  recordOwnPlay(entry.key, won, mugs, points, steps, entry.starPoints());
  return writeOwnBests(error);
}
