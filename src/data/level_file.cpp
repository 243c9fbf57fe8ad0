#include "data/level_file.h"

#include <algorithm>
#include <cstdio>

#include "data/files.h"
#include "data/paths.h"
#include "data/problems.h"

std::string decodeLine(const std::string& stored) {
  std::string plain(stored);
  // unsigned char arithmetic wraps modulo 256, so encodeLine undoes decodeLine for every byte
  // value.
  for (char& ch : plain) ch = static_cast<char>(static_cast<unsigned char>(ch) - levelShift);
  return plain;
}

std::string encodeLine(const std::string& plain) {
  std::string stored(plain);
  for (char& ch : stored) ch = static_cast<char>(static_cast<unsigned char>(ch) + levelShift);
  return stored;
}

std::string joinLevelLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

std::vector<std::string> plainLevelLines;

bool decodeStoredLevelFile() {
  std::string bytes;
  // The result is ignored: a missing or unreadable file leaves bytes empty, which gives 550 empty
  // lines below.
  readDataFile(gamePaths.storedLevels.c_str(), levelFileCap, bytes);
  std::vector<std::string> lines = splitLines(bytes, levelFileLines);
  lines.resize(levelFileLines);
  for (std::string& line : lines) line = decodeLine(line);
  plainLevelLines = lines;
  std::string error;
  if (saveFilesTogether({{gamePaths.plainLevels, joinLevelLines(lines)}}, error)) return true;
  // Never read either way, but an old one must not sit there looking current.
  std::remove(gamePaths.plainLevels.c_str());
  reportProblem("cannot write " + error + ": the levels stay in memory");
  return false;
}

bool storedLevelFileText(int unlockedLevel, std::string& bytes) {
  // Fewer lines would replace the levels with nothing: keep the old file.
  if (plainLevelLines.size() < levelFileLines) return false;
  std::vector<std::string> lines = plainLevelLines;
  // Not " " + ...: GCC 12 at -O3 takes that for an overlapping copy.
  lines[0] = std::to_string(unlockedLevel).insert(0, 1, ' ');
  for (std::string& line : lines) line = encodeLine(line);
  bytes = joinLevelLines(lines);
  return true;
}

void usePlainLevelText(const std::string& plain) { plainLevelLines = splitLines(plain, levelFileLines); }

std::string recordOfLevel(const std::vector<std::string>& lines, int level) {
  std::string record;
  size_t first = static_cast<size_t>(linesPerRecord) * static_cast<size_t>(level - 1);
  for (size_t i = first; i < first + linesPerRecord && i < lines.size(); ++i) record += lines[i] + "\r\n";
  return record;
}

bool putLevelRecord(int level, const std::vector<std::string>& recordLines) {
  size_t first = static_cast<size_t>(linesPerRecord) * static_cast<size_t>(level - 1);
  if (level < 1 || recordLines.size() != static_cast<size_t>(linesPerRecord)) return false;
  // A shorter list is first padded with empty lines so the copy stays in range.
  if (plainLevelLines.size() < first + linesPerRecord) plainLevelLines.resize(first + linesPerRecord);
  std::copy(recordLines.begin(), recordLines.end(), plainLevelLines.begin() + static_cast<long>(first));
  return true;
}
