#include "play/level_export.h"

#include "board/level_text.h"
#include "data/files.h"
#include "data/level_file.h"
#include "data/paths.h"
#include "data/problems.h"
#include "data/settings.h"
#include "data/solutions.h"

namespace {

// The record's 130 codes after its header; false when any is missing.
bool codesOfRecord(const std::string& record, LevelText& level) {
  IntReader reader(record);
  int v = 0;
  if (!reader.next(v)) return false;
  for (auto& row : level.codes)
    for (int& code : row)
      if (!reader.next(code)) return false;
  return true;
}

}  // namespace

bool shippedLevelText(int n, std::string& text, std::string& error) {
  // The pristine file rather than the player's copy: the same boards, and
  // nothing of the player's is read or written.
  std::string path = gamePaths.mediaDir + "data.txt", bytes;
  bool read = readDataFile(path.c_str(), levelFileCap, bytes);
  takeProblems();
  std::vector<std::string> lines = splitLines(bytes, levelFileLines);
  for (std::string& line : lines) line = decodeLine(line);
  LevelText level;
  if (!read || n < 1 || n * linesPerRecord > static_cast<int>(lines.size()) || !codesOfRecord(recordOfLevel(lines, n), level)) {
    error = path;
    return false;
  }
  readSolutions(gamePaths.solutions.c_str());
  takeProblems();
  level.proof = solutionOf(n);
  level.name = (settings.language == Language::polish ? "Poziom " : "Level ") + std::to_string(n);
  text = writeLevelText(level);
  return true;
}
