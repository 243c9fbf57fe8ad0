// The demonstration: H in play walks the level's stored solution through the
// main loop's own frames, fed to them as arrow keys. It shows the way and
// never counts: no result screen, no record, no play time, nothing saved.
#pragma once

#include "board/level_run.h"
#include "play/solution_walk.h"

struct Demo {
  bool running;          // a demonstration is under way
  SolutionWalk walk;     // its moves and how far they have got
  double playClockLag;   // how far into its second the play clock was when it began
  int heldSteps;         // the player's steps when it began
};

extern Demo demo;

// After the frame's poll. H starts a demonstration of the current level
// (loaded afresh), unless it has no solution or the level is ending; any
// key or click stops one and loads the level afresh for the player, and so
// does the end of its moves. The keys that start or stop it do nothing more.
// While one runs the keyboard holds only the solution's arrow keys.
void runDemoInput(Level& level);

// The level-end fade is over: true when it ended a demonstration, which
// then restarts the level instead of showing the result.
bool endDemoAtDoor();

// The play clock stands still while a demonstration runs.
void holdPlayClock(LevelRun& run);

// The steps a demonstration's walk makes are not the player's: the top bar
// shows the player's as they were. The load that ends it puts the keeper at
// the start, where the count is 0 as after a restart.
int stepsShown(const LevelRun& run);

// The top bar's sign that the keeper walks by itself.
void drawDemoBanner();
