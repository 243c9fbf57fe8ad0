/*
 * Zeroes both layers, leaving floor with nothing on it; the player position stays.
 */
#include "board/board.h"

#include <cstring>

void clearBoard(Board& b) {
  std::memset(b.baseLayer, 0, sizeof b.baseLayer);
  std::memset(b.objectLayer, 0, sizeof b.objectLayer);
}
