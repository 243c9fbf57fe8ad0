// H from here as the level tool and the bench ask it: the level as the game
// holds it part way along its stored solution, the search from there, and
// its way played with the game's frames.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "level_source.h"
#include "solve/solve.h"

// The level once the first `walked` moves of `moves` are played frame by
// frame; an empty fault when every one of them went as planned.
SolveAsk askAlong(const LevelSource& level, const std::string& moves, size_t walked, std::string& fault);

// Empty when the answer is a way that, played on a copy of the asked level
// with the game's frames, reaches the door with every mug; else what is wrong.
std::string wayFault(const SolveAsk& ask, const SolveAnswer& answer);

// The walked counts of `positions` places spread along moves, the start
// excluded (it is the stored solution's) and the last move's place included.
std::vector<size_t> placesAlong(const std::string& moves, int positions);
