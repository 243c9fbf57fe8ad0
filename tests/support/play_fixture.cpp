/*
 * Builds wall pictures with chosen cells set, and writes the current board into plainLevelLines as
 * level record n, coded as levelFromPicture codes it.
 */
#include "data/level_file.h"
#include "support/play_fixture.h"
#include "level_source.h"

std::string picture(std::initializer_list<std::pair<Cell, char>> cells) {
  std::string rows[boardRows];
  for (std::string& row : rows) row.assign(boardCols, '#');
  for (const auto& [cell, ch] : cells) rows[cell.row][cell.col] = ch;
  std::string text;
  for (const std::string& row : rows) text += row + "\n";
  return text;
}

void storeBoardAsLevel(int n) {
  LevelSource level;
  level.number = n;
  for (int r = 0; r < boardRows; ++r)
    for (int c = 0; c < boardCols; ++c) {
      int object = board.objectLayer[cellIndex(c, r)];
      Point origin = cellOrigin(c, r);
      int& code = level.codes[r][c];
      code = board.baseLayer[cellIndex(c, r)];
      if (isThing(object)) code = object;
      if (board.playerX == origin.x && board.playerY == origin.y) code = codePlayerStart;
    }
  plainLevelLines.resize(levelFileLines);
  std::vector<std::string> record = recordLines(level);
  // Record n fills linesPerRecord lines from (n - 1) * linesPerRecord, so n counts from 1: n = 2
  // starts at line linesPerRecord.
  for (size_t i = 0; i < record.size(); ++i) plainLevelLines[(n - 1) * linesPerRecord + i] = record[i];
}
