// A level played through the game's own frames: the frame's rules as the
// main loop steps them (board/frame_step.h), with a clock, keys and level
// of its own, each move's keys held as a patient player holds them
// (board/solution_walk.h walks the move string). It touches no global: any
// number play at once, on any threads.
#pragma once

#include <string>

#include "board/frame_step.h"
#include "board/solution_walk.h"
#include "solve/cell_model.h"

// Shifts of the harness's timing that a sound solution must survive, given
// to the game as more frames or more time.
struct ReplayTiming {
  int extraIdleFrames = 0;  // more frames with no key after each step
  int extraWaitFrames = 0;  // more frames after the trap phase has changed in a wait
  int startOffsetMs = 0;    // time between the level's start and the first press
};

class GameFrames {
 public:
  enum class Result { ok, noStep, died, finished, jumpLoop };

  // Loads a record of the plain level lines by a frame of its own. The
  // clock's rests move it by whole grains of clockGrain seconds, as the
  // game's clock does.
  GameFrames(const std::string& record, double clockGrain, const ReplayTiming& timing = {});
  // Goes on from a level at rest as the game holds it, at the game's time now.
  GameFrames(const Level& level, double now, double clockGrain);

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
  const Level& level() const { return level_; }
  double now() const { return clock_.now; }

 private:
  void frame(Dir held);
  void waitBeforeFrame(bool held);
  Result walk(char move);
  Result finishStep();
  void extraFrames(int count);

  ReplayTiming timing_;
  std::string record_;
  bool emitters_;
  Level level_{};
  StepClock clock_;
  bool loaded_ = false;
  bool waitsMoveClock_ = false;  // a wait for input runs its course on the clock
  bool heldBefore_ = false;      // an arrow was held in the frame before
  FrameEvents events_;
  SolutionWalk walk_;
  bool pushed_ = false;
};
