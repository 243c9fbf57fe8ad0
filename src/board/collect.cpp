/*
 * Handles what a step collects: it yields the picture of the thing being entered, turns its cell
 * to floor once the step covers a whole cell, and plays pickup sounds, a cage key also clearing
 * every cage.
 */
#include "board/rules.h"

namespace {

bool isCollectible(int b) { return b == codeExitKey || b == codeMug || b == codeCageKey; }

// The origin of the cell the step leads into.
Point enteredCellOrigin(const Board& board, int s, Dir moveDir) {
  // Going right at s = 30, the origin lies 52 pixels right of the player; with no direction the
  // origin is {0, 0}.
  int x = board.playerX, y = board.playerY;
  switch (moveDir) {
    case Dir::right: return {x + cellSize - s, y};
    case Dir::left: return {x - cellSize + s, y};
    case Dir::up: return {x, y - cellSize + s};
    case Dir::down: return {x, y + cellSize - s};
    default: return {0, 0};
  }
}

}  // namespace

void removeCages(Board& b) {
  for (int c = 0; c < boardCols; ++c)
    for (int r = 0; r < boardRows; ++r)
      if (baseOn(b, {c, r}) == codeCage) setBaseOn(b, {c, r}, codeFloor);
}

std::optional<CollectPicture> collectEffects(Board& board, int stepProgress, Dir moveDir, RuleSounds& sounds) {
  int s = stepProgress;
  Cell cell = cellOf(board.playerX, board.playerY);
  int b = baseOn(board, cell);
  std::optional<CollectPicture> picture;
  // A mug shows even with no step under way, keys only once one has begun; at s = 82 the cell
  // becomes floor and b is read again.
  if (b == codeMug || (isCollectible(b) && s > 0)) {
    picture = CollectPicture{enteredCellOrigin(board, s, moveDir), s};
    if (s == cellSize) setBaseOn(board, cell, codeFloor);
    b = baseOn(board, cell);
  }
  // The centre cell turns at pixel 22 or 61, so the sounds at pixel 30 are
  // heard whichever way the player comes.
  int c = baseOn(board, centreCellOf(board.playerX, board.playerY));
  bool mug = b == codeMug || c == codeMug;
  bool exitKey = b == codeExitKey || c == codeExitKey;
  bool cageKey = b == codeCageKey || c == codeCageKey;
  if (mug && s == 30) sounds.add(sfxPickUp, 0.8f, 0.0f, 0.9f);
  if (exitKey && s == 30) sounds.add(sfxKeyChime, 0.8f, 0.0f, 0.8f);
  if (b == codeExitKey && s == 81) sounds.add(sfxDoorChime, 1.0f, 0.0f, 0.4f);
  if (cageKey && s == 30) {
    sounds.add(sfxPickUp, 0.6f, 0.0f, 1.3f);
    removeCages(board);
  }
  return picture;
}
