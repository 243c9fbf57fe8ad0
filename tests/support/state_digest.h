// The state of a level in play as text, to compare before and after a step
// taken back: both layers, the keeper, the level run's fields and, when
// asked for, the timed rules' phases and how far each is into its period.
// The play clock and what belongs to the display are left out: they go on.
#pragma once

#include <string>

#include "board/level_run.h"
#include "support/test_level.h"

std::string stateDigest(const LevelRun& run, bool withTimedRules = true);
// The same of a level of its own, its timed rules measured from `now`.
std::string stateDigest(const Level& level, double now);
