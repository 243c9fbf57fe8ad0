// How a level's solution is written: one letter per action. The level tool,
// the tests and the game's demonstration all read move strings this way.
#pragma once

#include "board/board.h"
#include "data/solutions.h"

constexpr Dir dirOfMove(char move) {
  switch (move) {
    case 'R': return Dir::right;
    case 'L': return Dir::left;
    case 'U': return Dir::up;
    case 'D': return Dir::down;
    default: return Dir::none;
  }
}

constexpr char moveOfDir(Dir d) {
  switch (d) {
    case Dir::right: return 'R';
    case Dir::left: return 'L';
    case Dir::up: return 'U';
    case Dir::down: return 'D';
    default: return '?';
  }
}

