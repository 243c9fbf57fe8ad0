/*
 * Turns text pictures into the shared board and back, and into level sources. setBoardFromText
 * resets the board to walls and lays each non-blank line as the next row. boardToText reads the
 * board's two layers back through the same glyph table. levelFromPicture lays a picture on the
 * board first, then reads the board's layers into level codes.
 */
#include <sstream>
#include <stdexcept>

#include "board/board.h"
#include "support/board_text.h"

namespace {

// A picture character and the base-layer and object-layer codes it stands for.
struct Glyph {
  char ch;
  int base;
  int object;
};

// Order matters to boardToText, which takes the first entry matching a cell's pair: '@' has the
// same pair as '.', (0, 0), so it sits last and is skipped there.
constexpr Glyph glyphs[] = {
    {'.', 0, 0},   {'o', 1, 0},   {'_', 2, 0},   {'t', 3, 0},   {'~', 4, 0},   {'k', 5, 0},
    {'6', 6, 0},   {'7', 7, 0},   {'8', 8, 0},   {'9', 9, 0},   {'m', 10, 0},  {'T', 11, 0},
    {'g', 12, 0},  {'r', 13, 0},  {'l', 14, 0},  {'u', 15, 0},  {'d', 16, 0},  {'=', 20, 0},
    {'#', 21, 0},  {'x', 44, 0},  {'A', 46, 0},  {'B', 44, 18}, {'C', 48, 0},  {'D', 49, 0},
    {'E', 50, 0},  {'F', 51, 0},  {'G', 52, 0},  {'H', 53, 0},  {'b', 0, 17},  {'s', 0, 19},
    {'-', 0, 3},   {'|', 0, 4},   {'@', 0, 0},
};

// A linear search of the table; nullptr for a character it lacks, which setBoardFromText turns
// into an exception.
const Glyph* glyphFor(char ch) {
  for (const Glyph& g : glyphs)
    if (g.ch == ch) return &g;
  return nullptr;
}

}  // namespace

void setBoardFromText(const std::string& text) {
  clearBoard(board);
  // Every cell starts with code 21, the one '#' gives, so cells the text leaves out read as walls.
  for (int c = 0; c < boardCols; ++c)
    for (int r = 0; r < boardRows; ++r) board.baseLayer[cellIndex(c, r)] = 21;
  std::istringstream in(text);
  std::string line;
  int r = 0;
  while (std::getline(in, line)) {
    // Leading spaces and tabs are cut so that indented raw strings line up at column 0; trailing
    // ones are not.
    size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos) continue;  // blank lines around a raw string
    line = line.substr(first);
    if (r >= boardRows) throw std::invalid_argument("more than 10 rows");
    // Characters past boardCols are dropped without error, and a short line leaves the rest of its
    // row as walls.
    for (int c = 0; c < static_cast<int>(line.size()) && c < boardCols; ++c) {
      const Glyph* g = glyphFor(line[c]);
      if (!g) throw std::invalid_argument(std::string("unknown board character ") + line[c]);
      board.baseLayer[cellIndex(c, r)] = g->base;
      board.objectLayer[cellIndex(c, r)] = g->object;
      // With several '@' the last one read places the player.
      if (g->ch == '@') {
        Point p = cellOrigin(c, r);
        board.playerX = p.x;
        board.playerY = p.y;
      }
    }
    ++r;
  }
}

std::string boardToText(bool showPlayer) {
  std::string out;
  for (int r = 0; r < boardRows; ++r) {
    for (int c = 0; c < boardCols; ++c) {
      int base = board.baseLayer[cellIndex(c, r)], object = board.objectLayer[cellIndex(c, r)];
      Point p = cellOrigin(c, r);
      char ch = '?';
      // The player shows only when exactly at the cell's origin on a cell whose pair is (0, 0);
      // elsewhere the cell keeps its own glyph.
      if (showPlayer && board.playerX == p.x && board.playerY == p.y && base == 0 && object == 0) {
        ch = '@';
      } else {
        for (const Glyph& g : glyphs)
          if (g.base == base && g.object == object && g.ch != '@') {
            ch = g.ch;
            break;
          }
      }
      out += ch;
    }
    out += '\n';
  }
  return out;
}

LevelSource levelFromPicture(int number, const std::string& picture) {
  setBoardFromText(picture);
  LevelSource level;
  level.number = number;
  Cell start = cellOf(board.playerX, board.playerY);
  for (int r = 0; r < boardRows; ++r)
    for (int c = 0; c < boardCols; ++c) {
      int base = board.baseLayer[cellIndex(c, r)], thing = board.objectLayer[cellIndex(c, r)];
      level.codes[r][c] = isThing(thing) ? thing : base;
      // The start cell is found through cellOf of the player's position and overrides whatever
      // code that cell had.
      if (Cell{c, r} == start) level.codes[r][c] = codePlayerStart;
    }
  return level;
}
