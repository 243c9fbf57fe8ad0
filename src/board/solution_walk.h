// A move string turned into key input frame by frame, as a patient player
// presses: an arrow is held from a frame at rest until its step has started,
// then no key while the step runs and until the board is at rest again (the
// player stays put for a frame and no slider moves; a jump pad throws the
// player in the first of those frames). A wait holds no key until the trap
// phase changes. The demonstration and the replay test walk solutions so.
#pragma once

#include <string>

#include "board/board.h"
#include "board/level_run.h"

enum class WalkState { pressing, stepping, settling, waiting, done, stuck };

struct SolutionWalk {
  std::string moves;
  size_t next = 0;                   // the move under way
  WalkState state = WalkState::done;
  int frames = 0;                    // frames spent in this state
  Point restingAt{};                 // the player's place when settling began its frame
  int trapPhase = 0;                 // the phase a wait waits to see change
  const char* fault = "";            // why the walk got stuck
};

// Before the first frame of the walk; the board must be at rest.
void startWalk(SolutionWalk& walk, const std::string& moves, const Level& level);

// Once per frame, before the frame's rules run, from what the frames before
// left in run and on the board: the arrow to hold in this frame, or none.
// A press that starts no step, a step that never arrives or a board that
// never comes to rest leaves the walk stuck, with the reason in fault.
Dir walkDir(SolutionWalk& walk, const Level& level);

inline bool walkOver(const SolutionWalk& walk) {
  return walk.state == WalkState::done || walk.state == WalkState::stuck;
}
