// Board rules of the level tool's form checks, on Board values.
#pragma once

#include "data/progress.h"
#include "level_source.h"
#include "solve/cell_rules.h"


// Where a level is played: levels 1..20 on the small field inside a ring of
// walls, the others on the full field inside the board's border.
struct Field {
  int col0, col1, row0, row1;  // inclusive
  bool contains(Cell c) const { return c.col >= col0 && c.col <= col1 && c.row >= row0 && c.row <= row1; }
};
Field fieldOf(int levelNumber);
constexpr bool onOuterEdge(Cell c) { return c.col <= 0 || c.col >= boardCols - 1 || c.row <= 0 || c.row >= boardRows - 1; }

// A level as loaded by the game's own reader.
LevelStart loadStart(const LevelSource& level);
// Likewise a record of the plain level lines.
LevelStart loadStartOfRecord(const std::string& record);

