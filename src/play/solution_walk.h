// A solution walked as the game's keys: the demonstration and the replay
// test press what the walk holds.
#pragma once

#include "board/solution_walk.h"

// The arrow key to hold in this frame (walkDir's direction), or 0.
int walkKey(SolutionWalk& walk, const Level& level);
