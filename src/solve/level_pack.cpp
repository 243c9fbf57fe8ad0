/*
 * Cuts pack text into pieces at level header lines, reads each piece as a level and plays its
 * proof, and keeps one entry per piece with the file and line it came from. readPack takes one
 * file or each file a folder listing gives. addFile turns a failed read into an entry of its own
 * and otherwise hands the bytes to addLevels. The level loop and the file loop both check
 * packLevelCap before adding, so a pack never holds more entries than the cap and sets cut
 * instead.
 */
#include "solve/level_pack.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "data/files.h"
#include "data/problems.h"

namespace {

void addLevel(Pack& pack, std::string_view text, const std::string& file, int line, double clockGrain) {
  PackEntry entry;
  entry.file = file;
  entry.line = line;
  LevelTextRead read = readLevelText(text);
  entry.ok = read.ok;
  entry.problems = std::move(read.problems);
  if (read.ok) {
    entry.level = std::move(read.level);
    entry.proof = checkProof(entry.level, clockGrain);
  }
  pack.entries.push_back(std::move(entry));
}

bool blank(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; });
}

void addLevels(Pack& pack, std::string_view text, const std::string& file, double clockGrain) {
  for (const PackPiece& piece : packPieces(text)) {
    if (pack.entries.size() == packLevelCap) {
      pack.cut = true;
      return;
    }
    addLevel(pack, text.substr(piece.offset, piece.size), file, piece.line, clockGrain);
  }
}

// A file that cannot be read is an entry of its own, with the reason the
// data reader gave; problems reported before stay reported.
void addFile(Pack& pack, const std::string& path, const std::string& name, double clockGrain) {
  // The data reader reports through the shared problem list, so earlier reports are drained first
  // to tell this read's reports apart, then put back; this read's own reports are not put back.
  std::vector<std::string> earlier = takeProblems();
  std::string bytes;
  bool read = readDataFile(path.c_str(), packFileCap, bytes);
  std::vector<std::string> said = takeProblems();
  for (std::string& line : earlier) reportProblem(std::move(line));
  if (!read) {
    PackEntry entry;
    entry.file = name;
    entry.unread = said.empty() ? path + " is missing" : said.front();
    pack.entries.push_back(std::move(entry));
    return;
  }
  addLevels(pack, bytes, name, clockGrain);
  if (!said.empty()) pack.cut = true;  // longer than the cap
}

}  // namespace

std::vector<PackPiece> packPieces(std::string_view text) {
  std::vector<PackPiece> pieces;
  size_t start = 0, at = 0;
  int line = 1, startLine = 1;
  auto flush = [&](size_t end) {
    if (!blank(text.substr(start, end - start))) pieces.push_back({start, end - start, startLine});
  };
  while (at < text.size()) {
    size_t lf = text.find('\n', at);
    size_t end = lf == std::string_view::npos ? text.size() : lf + 1;
    if (at > start && isLevelTextHeader(text.substr(at, end - at))) {
      flush(at);
      start = at;
      startLine = line;
    }
    at = end;
    ++line;
  }
  flush(text.size());
  return pieces;
}

Pack readPackText(std::string_view text, const std::string& file, double clockGrain) {
  Pack pack;
  addLevels(pack, text, file, clockGrain);
  return pack;
}

Pack readPack(const std::string& path, double clockGrain) {
  Pack pack;
  std::error_code ec;
  // On an error is_directory returns false, so a path that does not exist goes to addFile and
  // becomes an unread entry.
  if (!std::filesystem::is_directory(path, ec)) {
    addFile(pack, path, std::filesystem::path(path).filename().string(), clockGrain);
    return pack;
  }
  // Folders named like a level and links to folders are no pack files; links
  // are not followed into folders, so a loop of them costs nothing.
  for (const std::string& name : folderNames(path, packFolderFileCap, false, pack.cut)) {
    if (pack.entries.size() >= packLevelCap) {
      pack.cut = true;
      break;
    }
    addFile(pack, path + "/" + name, name, clockGrain);
  }
  return pack;
}
