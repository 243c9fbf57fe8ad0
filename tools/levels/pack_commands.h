// The level tool's commands on packs of level texts (solve/level_pack.h):
// each level's proof played, and the searches' proofs written back.
#pragma once

#include <string>

#include "level_source.h"

// One line per level: proven in how many steps, or why not. 0 when every
// level of the pack is proven.
int verifyPack(const std::string& path);

// Searches a proof for each level that has none that holds; with store,
// writes the proofs found into the pack's files, every other level's bytes
// kept. 0 when every level is proven at the end.
int solvePack(const std::string& path, bool store);

// The shipped level sources as one pack file, their stored solutions as proofs.
int packOfLevels(const std::string& dir, const std::string& out);
