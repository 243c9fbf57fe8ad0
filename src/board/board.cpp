#include "board/board.h"

#include <cstring>

Board board{};

void clearBoard() {
  std::memset(board.baseLayer, 0, sizeof board.baseLayer);
  std::memset(board.objectLayer, 0, sizeof board.objectLayer);
}
