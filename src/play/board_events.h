// The board's rules as a frame of play runs them: each rule, then the
// pictures and the sequences it starts, played before the frame goes on.
#pragma once

#include "board/rules.h"

// The water's and the beams' timed rules, with the sheets they animate.
// Each plays the sounds its rule asked for.
void runWater(Animation& water);
void runBeams(Animation& beams, int stepProgress, bool carrying);
// A death due now, with its sequence: the player shrinks away over the
// hazard, each frame drawn over the one before. True when it happened.
bool runDeath(LevelRun& run);
// The player's tick, the slider's and the trap cycle.
void playerStep(LevelRun& run);
void runSlide(Slide& slide, int stepProgress, Cell reserved = noCell);
void runTraps(TrapCycle& traps);
// A thing being collected, with its pictures.
void runCollecting(int stepProgress, Dir moveDir);
// A throw due now, with its flight over the redrawn scene. True when it happened.
bool runJump(LevelRun& run);
