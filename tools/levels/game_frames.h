// A level played through the game's own frames: the main loop's runFrame,
// headless, on the driven clock, with each move's keys held as a patient
// player holds them (play/solution_walk.h walks the move string).
#pragma once

#include "board/level_run.h"
#include "cell_model.h"
#include "level_source.h"
#include "play/solution_walk.h"

// Shifts of the harness's timing that a sound solution must survive, given
// to the game as more frames or more time.
struct ReplayTiming {
  int extraIdleFrames = 0;  // more frames with no key after each step
  int extraWaitFrames = 0;  // more frames after the trap phase has changed in a wait
  int startOffsetMs = 0;    // time between the level's start and the first press
};

// The game keeps its state in globals: one of these plays at a time.
class GameFrames {
 public:
  enum class Result { ok, noStep, died, finished, jumpLoop };

  // Starts the game headless with the level in its level table and loads it
  // by a frame of its own. The level's number must be one of the table's.
  explicit GameFrames(const LevelSource& level, const ReplayTiming& timing = {});

  // The game at rest in a position of this level, in the middle of the trap
  // cycle: for a search that goes back to positions it has stored.
  void placeAt(const Position& at, int trapPhase, int msSinceTrapChange);

  Result play(char move);
  Result press(Dir d) { return play(moveOfDir(d)); }
  Result waitForTrapChange() { return play(waitMove); }

  // The board at rest (beam marks as the game keeps them at rest).
  Position position() const;
  int trapPhase() const;
  int msSinceTrapChange() const;
  bool pushed() const { return pushed_; }  // the last move carried a box or set a slider off

 private:
  void frame(int key);
  Result walk(char move);
  Result finishStep();
  void extraFrames(int count);

  ReplayTiming timing_;
  bool emitters_;
  Level level_{};
  SolutionWalk walk_;
  bool pushed_ = false;
};
