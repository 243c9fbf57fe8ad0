// A level as it goes on: its board and the run's state kept between frames,
// passed by reference to the rules that change them.
#pragma once

#include "board/board.h"

// A box carried along a push: taken out of the object layer while it moves.
struct Carry {
  bool active;  // while a box is carried along
  int code;     // 17 or 18
  int x, y;     // where it is drawn
  Cell to;      // where it will be put down
};

// A pushed slider on its way: in neither layer until it stops.
struct Slide {
  bool active;
  Dir dir;
  int x, y;      // screen position
  int progress;  // pixels moved within the current cell, 0..82
  double clock;  // its last tick
};

// The exit door, from the level's load, and its opening once the key is taken.
struct Door {
  bool present;  // the loaded level reported one
  int col, row;
  int kind;      // closed code 46..49
  bool opening;  // while it slides open
  int ticks;     // calls since it started opening
  int offset;    // pixels of it already gone
};

// A timed rule: the time of its last tick and where its cycle stands.
struct Animation {
  double clock;
  float phase;
};
struct TrapCycle {
  double clock;
  int phase;  // 0..8: deadly from 4, safe again at 8
};

struct LevelRun {
  int stepProgress;      // pixels of the current step, 0..82
  Dir moveDir;           // direction of the current step
  int poseRow;           // row of the player's picture in imageGs
  int animFrame;         // walk frame 0..11
  Carry carry;
  Slide slide;
  Door door;
  int fadeCounter;       // frames of the restart fade and the level-end fade
  bool restartFade;      // while the fade after a death runs
  int attemptMugs;       // mugs collected in this attempt
  int steps;             // steps of this attempt: the way from the level's start to here
  double playerClock;    // last tick of the player and of the play clock
  double secondClock;
  Animation water;
  Animation beams;
  TrapCycle traps;
  bool clockTicked;      // the last frame counted a second
};

// Everything that decides how a level goes on. A value: the game plays one,
// the level tool and the tests step copies of their own, on any thread.
struct Level {
  Board board;
  LevelRun run;
};

// The restart fade and the level-end fade act when their counter passes this.
inline constexpr int fadeLength = 80;

// Zero everything, every clock to now.
void initLevelRun(LevelRun& run, double now);
// Every clock of the run at now: time spent off the level is no time of play.
void restartRunClocks(LevelRun& run, double now);
// What a level load resets.
void resetLevelRunForLoad(LevelRun& run);

// The player stands in an open door or has left the board: the level-end fade runs.
bool levelEnding(const Board& b);

// Walk and push rows of imageGs by direction.
int walkRow(Dir d);
int pushRow(Dir d);
