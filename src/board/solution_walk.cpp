#include "board/solution_walk.h"

#include "board/moves.h"
#include "board/rules.h"

namespace {

// Bounds that turn a solution gone wrong into a stuck walk instead of a hang.
constexpr int maxPressFrames = 3;        // the player's tick may miss a frame just after a load
constexpr int maxStepFrames = 2 * cellSize;
constexpr int maxSettleFrames = 20000;   // a slider crossing the board
constexpr int maxWaitFrames = 5000;      // a trap phase lasts 0.75 s, a frame at least 1 ms

Dir stuck(SolutionWalk& walk, const char* fault) {
  walk.state = WalkState::stuck;
  walk.fault = fault;
  return Dir::none;
}

void beginMove(SolutionWalk& walk, const LevelRun& run) {
  walk.frames = 0;
  if (walk.next >= walk.moves.size()) {
    walk.state = WalkState::done;
  } else if (walk.moves[walk.next] == waitMove) {
    walk.state = WalkState::waiting;
    walk.trapPhase = run.traps.phase;
  } else {
    walk.state = WalkState::pressing;
  }
}

Point playerAt(const Board& board) { return {board.playerX, board.playerY}; }

}  // namespace

void startWalk(SolutionWalk& walk, const std::string& moves, const Level& level) {
  walk = SolutionWalk{};
  walk.moves = moves;
  beginMove(walk, level.run);
}

Dir walkDir(SolutionWalk& walk, const Level& level) {
  const LevelRun& run = level.run;
  for (;;) {
    switch (walk.state) {
      case WalkState::pressing:
        if (run.stepProgress > 0) {
          walk.state = WalkState::stepping;
          walk.frames = 0;
          continue;
        }
        if (walk.frames++ == maxPressFrames) return stuck(walk, "no step started");
        return dirOfMove(walk.moves[walk.next]);
      case WalkState::stepping:
        // The frame of arrival sets the step's count back to 0.
        if (run.stepProgress == 0) {
          walk.state = WalkState::settling;
          walk.frames = 0;
          walk.restingAt = playerAt(level.board);
          return Dir::none;
        }
        if (walk.frames++ == maxStepFrames) return stuck(walk, "the step never arrives");
        return Dir::none;
      case WalkState::settling:
        if (playerAt(level.board) == walk.restingAt && !run.slide.active) {
          ++walk.next;
          beginMove(walk, run);
          continue;
        }
        if (walk.frames++ == maxSettleFrames) return stuck(walk, "the board never comes to rest");
        walk.restingAt = playerAt(level.board);
        return Dir::none;
      case WalkState::waiting:
        if (run.traps.phase != walk.trapPhase) {
          ++walk.next;
          beginMove(walk, run);
          continue;
        }
        if (walk.frames++ == maxWaitFrames) return stuck(walk, "the trap phase never changes");
        return Dir::none;
      case WalkState::done:
      case WalkState::stuck:
        return Dir::none;
    }
  }
}
