// Board rules as the searches read them, on Board values of their own, so
// that a search can hold many boards at once.
#pragma once

#include "board/board.h"
#include "board/rules.h"
#include "board/scoring.h"

constexpr bool isBox(int objectCode) { return objectCode == objBox || objectCode == objCagedBox; }
constexpr bool isCollectible(int code) { return code == codeExitKey || code == codeMug || code == codeCageKey; }
constexpr bool isDeadlyFloor(int code) { return code == codePit || code == codeWater || code == codeTrapDeadly; }
constexpr bool isTrap(int code) { return code == codeTrapSafe || code == codeTrapDeadly; }
// A pushed thing may enter a cell whose object code is 16 or less and whose
// base code is 4 or less; a sliding one only over objects of 4 or less.
inline bool pushFree(const Board& b, Cell c) { return objectOn(b, c) <= 16 && baseOn(b, c) <= codeWater; }
inline bool slideFree(const Board& b, Cell c) { return objectOn(b, c) <= objBeamV && baseOn(b, c) <= codeWater; }

// A level at rest where a search begins: as loaded, or as play has left it.
struct LevelStart {
  Board board;      // no beam marks
  Cell player;      // the player's cell
  Cell door{0, 0};  // exit door's cell
  int doorKind = 0; // its closed code 46..49 (0: no door)
};
