/*
 * Gives a level's field by its number, and loads a level record through the game's own reader into
 * a LevelStart.
 */
#include "level_rules.h"

#include "board/level_load.h"
#include "board/scoring.h"
#include "data/level_file.h"

Field fieldOf(int levelNumber) {
  if (levelNumber <= 20) return {2, 10, 2, 7};
  return {1, 11, 1, 8};
}

LevelStart loadStart(const LevelSource& level) { return loadStartOfRecord(recordText(level)); }

LevelStart loadStartOfRecord(const std::string& record) {
  LevelStart start;
  int col = 0, row = 0, kind = 0;
  Board board{};
  // The reader fills a zeroed Board and hands back the door's column, row and kind through the
  // three out values.
  loadLevelFromRecord(board, record, col, row, kind);
  start.board = board;
  start.player = cellOf(board.playerX, board.playerY);
  start.door = {col, row};
  start.doorKind = kind;
  return start;
}
