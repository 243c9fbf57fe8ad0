// The two kinds of field a level is built on: the framed one of the first
// levels, a wall ring inside the board's edge around a 9 x 6 floor (at most
// three mugs, drawn with a frame), and the full one of the later levels,
// whose floor runs to the board's edge (at most five mugs).
#pragma once

#include "board/level_text.h"

enum class FieldKind { framed, full };

// Framed when the ring inside the edge holds nothing but walls and the door:
// the shipped levels 1..20 all look so, 21..50 none.
FieldKind fieldKindOf(const LevelCodes& codes);

// Three mugs in a framed field, five in a full one: the result screen's slots.
int mugSlotsOf(FieldKind kind);

// The ring inside the edge, which a framed field walls.
constexpr bool onInnerRing(int col, int row) {
  bool inside = col >= 1 && col <= boardCols - 2 && row >= 1 && row <= boardRows - 2;
  return inside && (col == 1 || col == boardCols - 2 || row == 1 || row == boardRows - 2);
}
