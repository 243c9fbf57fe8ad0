// Breadth-first search over every position a level can reach from where it
// begins, for its shortest finish with all mugs and for the tidiest board
// it can end on.
#pragma once

#include <atomic>
#include <cstddef>
#include <optional>
#include <string>

#include "solve/game_frames.h"

struct Solution {
  bool found = false;
  std::string moves;  // a move string (board/moves.h)
  int steps = 0;      // arrow presses
  int pushes = 0;     // presses that carried a box or set a slider off
  int waits = 0;      // '.' waits for the traps
  int mugs = 0;
  int freeCells = 0;
  int points = 0;
};

struct SolveReport {
  bool complete = false;    // every reachable position was searched
  bool cancelled = false;   // the search was told to stop
  bool timed = false;       // traps: positions carry the trap cycle's time
  size_t states = 0;        // positions searched
  Solution shortest;        // fewest presses with all mugs
  Solution best;            // most points with all mugs, fewest presses among those
  Solution star;            // fewest presses that win the star
  int mostMugs = 0;         // most mugs any finish takes
  int bestPointsShort = 0;  // most points of a finish with fewer than all mugs
};

// Where a search begins and what a finish must bring.
struct SearchStart {
  LevelStart cells;
  int mugs = 0;               // mugs already taken
  int trapPhase = 0;          // the trap cycle where the search begins
  int msSinceTrapChange = 0;
  // Levels with traps, whose outcome depends on time: the game's frames at
  // the start, which expand the positions. Without them the cell model does.
  std::optional<GameFrames> frames;
  int mugsToTake = 0;         // every mug of the level, those taken included
  int starPoints = 0;         // the points that win the star
  bool shortestOnly = false;  // stop at the first finish with every mug
};

// Stops when maxStates positions are stored or when cancel (if given) is set.
SolveReport searchLevel(const SearchStart& start, size_t maxStates, const std::atomic<bool>* cancel = nullptr);

// A move string played from the start in the model the search uses (whole
// cells, or frames for levels with traps): how it ends.
struct PlayResult {
  bool finished = false;
  std::string fault;  // empty when every move went as planned
  Solution summary;   // steps, pushes, waits, mugs and points of the finish
};
PlayResult playMoves(const SearchStart& start, const std::string& moves);
