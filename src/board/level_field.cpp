/*
 * Tells the field kind from the inner ring: one cell there that is neither wall nor door makes the
 * field full.
 */
#include "board/level_field.h"

FieldKind fieldKindOf(const LevelCodes& codes) {
  for (int r = 0; r < boardRows; ++r)
    for (int c = 0; c < boardCols; ++c) {
      int code = codes[r][c];
      if (onInnerRing(c, r) && !isWallCode(code) && !isOpenDoor(code) && !isClosedDoor(code)) return FieldKind::full;
    }
  return FieldKind::framed;
}

int mugSlotsOf(FieldKind kind) { return kind == FieldKind::framed ? 3 : 5; }
