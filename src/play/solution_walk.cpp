/*
 * Turns the walk's direction for this frame into its arrow key.
 */
#include "play/solution_walk.h"

#include "play/arrow_keys.h"

int walkKey(SolutionWalk& walk, const Level& level) { return arrowKeyOf(walkDir(walk, level)); }
