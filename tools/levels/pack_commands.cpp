/*
 * Runs the level tool's pack commands. A pack is read with readPack on the game clock's grain,
 * giving entries that carry their file, line, read state, level and proof check. verifyPack only
 * reports on them. solvePack searches the readable but unproven entries and records each success
 * in a vector kept parallel to pack.entries; store then groups those successes by file and line
 * and splices the new level texts into the files' bytes. Both commands end with tally, whose
 * result is the exit status.
 */
#include "pack_commands.h"

#include <climits>
#include <cstdio>
#include <filesystem>
#include <map>

#include "board/level_text.h"
#include "data/files.h"
#include "level_rules.h"
#include "platform/platform.h"
#include "solve/level_pack.h"
#include "solve/search.h"

namespace {

// Place of an entry as "file:line", such as "pack.txt:12".
std::string placeOf(const PackEntry& e) { return e.file + ":" + std::to_string(e.line); }

// What a level's line says after its place: its name and its proof's verdict,
// or why it is no level.
std::string verdictOf(const PackEntry& e) {
  // Checked in this order: a text that could not be read, then a text that is no level, then the
  // proof.
  if (!e.unread.empty()) return "cannot be read: " + e.unread;
  if (!e.ok) return "no level: " + (e.problems.empty() ? std::string("unreadable") : e.problems.front().what());
  if (e.proof.proven()) return "\"" + e.level.name + "\" proven, " + std::to_string(e.proof.steps) + " steps";
  return "\"" + e.level.name + "\" not proven: " + e.proof.what();
}

// Entries that are not levels fall back to their place, since their name cannot be relied on.
std::string nameOf(const PackEntry& e) { return e.ok ? "\"" + e.level.name + "\"" : placeOf(e); }

// The closing lines; 0 when nothing was left unproven.
int tally(const Pack& pack, const std::string& path) {
  std::string unproven;
  size_t proven = 0;
  for (const PackEntry& e : pack.entries) {
    // Only entries that are levels and whose proof holds count; every other entry, unreadable ones
    // included, is named in the unproven list.
    if (e.ok && e.proof.proven()) ++proven;
    else unproven += (unproven.empty() ? "" : ", ") + nameOf(e);
  }
  std::printf("%zu of %zu levels proven\n", proven, pack.entries.size());
  if (!unproven.empty()) std::printf("not proven: %s\n", unproven.c_str());
  if (pack.cut) std::printf("more levels than a pack holds: the rest of %s left out\n", path.c_str());
  if (pack.entries.empty()) std::printf("%s holds no level\n", path.c_str());
  // Returns 0 only when nothing is unproven, nothing was cut and the pack has entries; 3 of 3
  // proven in a cut pack still gives 1.
  return unproven.empty() && !pack.cut && !pack.entries.empty() ? 0 : 1;
}

bool hasTraps(const LevelText& level) {
  for (const auto& row : level.codes)
    for (int code : row)
      if (isTrap(code)) return true;
  return false;
}

// The search from the level's start. An own level's star is what its proof
// reaches, so the proof sought is the one with the most points.
SearchStart startOf(const LevelText& level) {
  std::string record = recordOfLevelText(level);
  SearchStart start;
  start.cells = loadStartOfRecord(record);
  if (hasTraps(level)) start.frames = GameFrames(record, gameClockGrain);
  for (const auto& row : level.codes)
    for (int code : row) start.mugsToTake += code == codeMug;
  start.starPoints = INT_MAX;
  return start;
}

// True when a proof was found that holds in the game's frames.
bool solveEntry(PackEntry& e) {
  SolveReport r = searchLevel(startOf(e.level), 6'000'000);
  // Takes the best solution when one was found, else the shortest.
  const Solution& way = r.best.found ? r.best : r.shortest;
  if (!way.found) {
    std::printf("%s \"%s\": no way to the door with every mug%s\n", placeOf(e).c_str(), e.level.name.c_str(),
                r.complete ? "" : " (search cut short)");
    return false;
  }
  LevelText found = e.level;
  found.proof = way.moves;
  // The way is checked again in the game's frames, because the search for a level without traps
  // runs on whole cells.
  ProofCheck check = checkProof(found, gameClockGrain);
  if (!check.proven()) {
    std::printf("%s \"%s\": the search's way fails in the game's frames: %s\n", placeOf(e).c_str(),
                e.level.name.c_str(), check.what().c_str());
    return false;
  }
  // The entry changes only once the check passes, so tally then counts it as proven.
  e.level = std::move(found);
  e.proof = check;
  std::printf("%s \"%s\" solved: %d steps, %d points\n", placeOf(e).c_str(), e.level.name.c_str(), check.steps,
              check.points);
  return true;
}

// The file's text with the levels found anew written over their own texts;
// what lay between the levels and every other level stays byte for byte.
std::string rewritten(const std::string& bytes, const std::map<int, const PackEntry*>& solvedAt) {
  std::string out;
  size_t done = 0;
  for (const PackPiece& piece : packPieces(bytes)) {
    // Pieces with no solved entry are skipped; their bytes are copied later as part of the text
    // between replaced pieces.
    auto it = solvedAt.find(piece.line);
    if (it == solvedAt.end()) continue;
    std::string_view old(bytes.data() + piece.offset, piece.size);
    // If the piece is all whitespace, npos + 1 wraps to 0 and the whole piece is kept after the
    // new text.
    size_t kept = old.find_last_not_of(" \t\r\n") + 1;  // the blank lines after it
    // Copies everything from the end of the last replaced piece up to this one; this relies on the
    // pieces coming in rising offset order.
    out += bytes.substr(done, piece.offset - done);
    out += writeLevelText(it->second->level);
    out += old.substr(kept);
    done = piece.offset + piece.size;
  }
  return out + bytes.substr(done);
}

bool store(const std::string& path, const Pack& pack, const std::vector<bool>& solved) {
  // For a folder, each entry's file name is relative to it; otherwise every entry belongs to the
  // one file.
  bool folder = std::filesystem::is_directory(path);
  std::map<std::string, std::map<int, const PackEntry*>> byFile;
  for (size_t i = 0; i < pack.entries.size(); ++i)
    if (solved[i]) byFile[pack.entries[i].file][pack.entries[i].line] = &pack.entries[i];
  std::vector<FileToSave> files;
  for (const auto& [file, solvedAt] : byFile) {
    std::string where = folder ? path + "/" + file : path, bytes;
    // Each file is read from disk again, with the pack file cap, instead of keeping its bytes from
    // readPack.
    if (!readDataFile(where.c_str(), packFileCap, bytes)) {
      std::fprintf(stderr, "levels: cannot read %s again\n", where.c_str());
      return false;
    }
    files.push_back({where, rewritten(bytes, solvedAt)});
  }
  std::string error;
  // When nothing was solved, no file is written and storing counts as done.
  if (files.empty() || saveFilesTogether(files, error)) return true;
  std::fprintf(stderr, "levels: cannot store the proofs: %s\n", error.c_str());
  return false;
}

}  // namespace

int verifyPack(const std::string& path) {
  Pack pack = readPack(path, gameClockGrain);
  for (const PackEntry& e : pack.entries) std::printf("%s %s\n", placeOf(e).c_str(), verdictOf(e).c_str());
  return tally(pack, path);
}

int solvePack(const std::string& path, bool storeProofs) {
  Pack pack = readPack(path, gameClockGrain);
  std::vector<bool> solved(pack.entries.size());
  for (size_t i = 0; i < pack.entries.size(); ++i) {
    PackEntry& e = pack.entries[i];
    // Only entries that are levels and lack a holding proof are searched; the rest just get their
    // verdict line.
    if (e.ok && !e.proof.proven()) solved[i] = solveEntry(e);
    else std::printf("%s %s\n", placeOf(e).c_str(), verdictOf(e).c_str());
  }
  // A failed store returns 1 before tally, so no summary is printed.
  if (storeProofs && !store(path, pack, solved)) return 1;
  return tally(pack, path);
}

int packOfLevels(const std::string& dir, const std::string& out) {
  std::vector<LevelSource> levels;
  std::string error, bytes;
  if (!readLevelSet(dir, levels, error)) {
    std::fprintf(stderr, "levels: %s\n", error.c_str());
    return 1;
  }
  for (const LevelSource& source : levels) {
    LevelText level;
    level.name = source.title;
    level.idea = source.idea;
    level.codes = source.codes;
    // A solution that does not parse stops the whole command, and no file is written.
    if (!parseMoves(source.solution, level.proof, error)) {
      std::fprintf(stderr, "levels: level %d: %s\n", source.number, error.c_str());
      return 1;
    }
    // Each level text is followed by a blank line.
    bytes += writeLevelText(level) + "\n";
  }
  if (saveFilesTogether({{out, bytes}}, error)) return 0;
  std::fprintf(stderr, "levels: cannot write %s: %s\n", out.c_str(), error.c_str());
  return 1;
}
