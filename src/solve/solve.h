// The search as the game asks for it: from a copy of the level as play has
// left it, on any thread, within a budget of positions, stopped when asked.
// The copy is the caller's own: nothing else is read or written, so any
// number of searches run beside the game and beside each other.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>

#include "board/level_run.h"

struct SolveAsk {
  Level level;             // at rest: no step, slide, throw, fade or death under way
  double now = 0.0;        // the game's time when the copy was taken: where the trap cycle stands
  double clockGrain = 0.0; // the game clock's grain, by which its rests move it
  size_t maxPositions = 2'000'000;
};

enum class SolveVerdict {
  way,          // moves that reach the door with every mug
  noWay,        // every reachable position searched: none gets there with every mug
  budgetSpent,  // stopped at maxPositions
  cancelled,    // stopped by the flag
  unsupported,  // a state the search cannot start from, or a way it could not confirm
};

struct SolveAnswer {
  SolveVerdict verdict = SolveVerdict::unsupported;
  std::string moves;      // the way, a move string (board/moves.h)
  int steps = 0;          // its arrow presses
  size_t positions = 0;   // positions searched
};

SolveAnswer solveFrom(SolveAsk ask, const std::atomic<bool>& cancel);

// Positions between presses are all the search knows: anything under way
// would be lost.
bool searchable(const Level& level);

// Mugs taken and mugs still on the board: what a finish must bring.
int mugsOfLevel(const Level& level);
