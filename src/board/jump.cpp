#include "board/rules.h"

namespace {

Dir padDirection(int b) {
  switch (b) {
    case codePadRight: return Dir::right;
    case codePadLeft: return Dir::left;
    case codePadUp: return Dir::up;
    case codePadDown: return Dir::down;
    default: return Dir::none;
  }
}

// The player's lift over the throw: up by one every other frame to 41, a
// frame at the top, and down again to 1.
int liftAfter(int i, int g) {
  if (i % 2 != 0 || i == 82) return g;
  return i < 82 ? g + 1 : g - 1;
}

}  // namespace

bool jumpDue(const Board& board, int stepProgress) {
  Cell cell = cellOf(board.playerX, board.playerY);
  Dir d = padDirection(baseOn(board, cell));
  // Only the landing cell's object is tested: the player flies over anything
  // and may land on water or a wall.
  return d != Dir::none && stepProgress == 0 && objectOn(board, stepCell(cell, d, 2)) <= 0;
}

std::optional<Jump> checkJumpPad(Level& level) {
  const Board& board = level.board;
  if (!jumpDue(board, level.run.stepProgress)) return std::nullopt;
  Cell cell = cellOf(board.playerX, board.playerY);
  Dir d = padDirection(baseOn(board, cell));
  level.run.poseRow = walkRow(d);
  return Jump{d, stepCell(cell, d, 2), 0};
}

void advanceJump(Board& board, Jump& jump, int i) {
  board.playerX += dirDx(jump.dir);
  board.playerY += dirDy(jump.dir);
  jump.lift = liftAfter(i, jump.lift);
}
