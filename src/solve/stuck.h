// Whether the position the player made can still be finished with every
// mug, and if not, how many steps back a finish can be had again. Pure: it
// reads only the copies it is given, on any thread.
#pragma once

#include <atomic>
#include <cstddef>
#include <vector>

#include "board/level_run.h"

// A position at rest and the game's time when it stood there: where the
// cycles of the timed rules stand.
struct HeldPosition {
  Level level;
  double now = 0.0;
};

struct StuckAsk {
  HeldPosition current;
  std::vector<HeldPosition> history;  // the positions the steps began from, newest first
  double clockGrain = 0.0;
  // For the whole check, every search together: about 2 s on a slow core
  // with beams, whose marks are drawn again for every position.
  size_t maxPositions = 200'000;
};

enum class StuckVerdict {
  canBeWon,
  stepsBack,  // cannot be won; stepsBack steps taken back it can
  restart,    // cannot be won, nor from any position the steps began from
  unknown,    // not proven either way: nothing is to be said
};

struct StuckAnswer {
  StuckVerdict verdict = StuckVerdict::unknown;
  int stepsBack = 0;
  size_t positions = 0;  // positions searched, every search together
};

StuckAnswer checkStuck(const StuckAsk& ask, const std::atomic<bool>& cancel);
