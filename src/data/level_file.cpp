#include "data/level_file.h"

#include <cstdio>

#include "board/board.h"
#include "data/files.h"
#include "play/game.h"
#include "platform/platform.h"

std::string decodeLine(const std::string& stored) {
  std::string plain(stored);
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
  readDataFile(gamePaths.storedLevels.c_str(), levelFileCap, bytes);
  std::vector<std::string> lines = splitLines(bytes, levelFileLines);
  lines.resize(levelFileLines);
  for (std::string& line : lines) line = decodeLine(line);
  plainLevelLines = lines;
  std::string error;
  if (saveFilesTogether({{gamePaths.plainLevels, joinLevelLines(lines)}}, error)) return true;
  // Never read either way, but an old one must not sit there looking current.
  std::remove(gamePaths.plainLevels.c_str());
  I_Warning("cannot write %s: the levels stay in memory", error.c_str());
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

void loadLevelFromRecord(const std::string& record, int& markerCol, int& markerRow, int& markerKind) {
  IntReader reader(record);
  int v = 0;
  reader.next(v);  // the header: not used
  for (int r = 0; r < boardRows; ++r) {
    for (int c = 0; c < boardCols; ++c) {
      reader.next(v);  // a failed read repeats the last value
      int i = cellIndex(c, r);
      if (v == objBox || v == objCagedBox || v == objSlider) {
        board.objectLayer[i] = v;
      } else {
        board.baseLayer[i] = v;
        if (v == codePlayerStart) {
          board.baseLayer[i] = codeFloor;
          Point p = cellOrigin(c, r);
          board.playerX = p.x;
          board.playerY = p.y;
        }
      }
      if (isOpenDoor(v)) markerCol = c, markerRow = r, markerKind = v + 40;
      if (isClosedDoor(v)) markerCol = c, markerRow = r, markerKind = v;
      if (v == objCagedBox) board.baseLayer[i] = codeCage;
    }
  }
}

std::string recordOfLevel(const std::vector<std::string>& lines, int level) {
  std::string record;
  size_t first = static_cast<size_t>(linesPerRecord) * static_cast<size_t>(level - 1);
  for (size_t i = first; i < first + linesPerRecord && i < lines.size(); ++i) record += lines[i] + "\r\n";
  return record;
}

void loadLevel(int& markerCol, int& markerRow, int& markerKind) {
  clearBoard();
  if (game.currentLevel < 1 || game.currentLevel > game.levelCount) return;
  // A record is found by its lines, not its byte offset: in a file whose
  // line lengths differ (a longer header, an edited row) every level still
  // loads; in a well-formed file both give the same record.
  loadLevelFromRecord(recordOfLevel(plainLevelLines, game.currentLevel), markerCol, markerRow, markerKind);
}
