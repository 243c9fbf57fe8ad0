// The demonstration: H in play walks a way to the door through the main
// loop's own frames, fed to them as arrow keys. At the level's start it is
// the stored solution; once the player has stepped, the solver looks for a
// way from where the keeper stands, on a thread of its own while the frames
// go on. It shows the way and never counts: no result screen, no record, no
// play time, nothing saved.
#pragma once

#include "board/level_run.h"
#include "play/solution_walk.h"
#include "play/undo.h"

struct Demo {
  bool running;          // a demonstration is under way
  SolutionWalk walk;     // its moves and how far they have got
  double playClockLag;   // how far into its second the play clock was when it began
  int heldSteps;         // the player's steps when it began
  bool fromHere;         // it walks a found way and gives the player's position back
  Snapshot given;        // that position, as it was when H was pressed
  bool asked;            // H came while something was under way: the search waits for rest
  double noteUntil;      // game time until which "no way found" shows; 0 when it does not
  bool ownLevel;         // a level not the campaign's: no stored solution, only the search from here
};

extern Demo demo;

// After the frame's poll. At the level's start H demonstrates its stored
// solution (the level loaded afresh), unless it has none; after a step it
// starts the search from here, and a way found is walked from the player's
// position. Not while the level is ending. Any key or click stops a
// search or a demonstration, and so does the end of its moves: the level is
// loaded afresh, or the player's position given back. The keys that start
// or stop either do nothing more. While one runs the keyboard holds only
// the way's arrow keys.
void runDemoInput(Level& level);

// The level-end fade is over: true when it ended a demonstration, which
// then gives the level back instead of showing the result.
bool endDemoAtDoor(Level& level);

// The search from here is asked for or under way.
bool hintSearching();
// Cancels a search and waits for its thread: the level or the game ends.
void stopHintSearch();
// Until the thinking sign moves or the note goes: at most this long may the
// loop sleep at rest (a large number when neither shows).
double hintSecondsUntilDue(double now);

// The play clock stands still while a demonstration or a search runs.
bool playClockHeld();
void holdPlayClock(LevelRun& run);

// The steps a demonstration's walk makes are not the player's: the top bar
// shows the player's as they were. The load that ends it puts the keeper at
// the start, where the count is 0 as after a restart.
int stepsShown(const LevelRun& run);

// The top bar's sign that the keeper walks by itself, the sign that the
// search is thinking, or the note that it found no way.
void drawDemoBanner();
