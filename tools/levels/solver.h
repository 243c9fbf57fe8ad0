// The searches of solve/search.h run on the level sources: each level from
// its start, for its shortest solution with all mugs and for the tidiest
// board it can end on.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "level_source.h"
#include "solve/search.h"

SolveReport solveLevel(const LevelSource& level, size_t maxStates = 6'000'000);

// Every level searched, on up to `threads` threads: the reports, and each
// search's seconds if asked, in the levels' order whatever the count.
std::vector<SolveReport> solveLevels(const std::vector<LevelSource>& levels, int threads,
                                     std::vector<double>* seconds = nullptr);

// A move string played from the level's start in the model the search uses
// (whole cells, or frames for levels with traps): how it ends.
PlayResult playMoves(const LevelSource& level, const std::string& moves);

bool levelHasTraps(const LevelSource& level);

// The level loaded into the game's frames, on the game clock's grain. The
// level's number must be one of the level file's.
GameFrames framesOf(const LevelSource& level, const ReplayTiming& timing = {});
