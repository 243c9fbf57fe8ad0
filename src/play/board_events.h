// The board's rules as a frame of play runs them: each rule, then the
// pictures it draws and the sequences it starts, opened over play on the
// stack: the frame goes on once they have ended.
#pragma once

#include <memory>

#include "board/rules.h"
#include "draw/frame_state.h"

// A death due now, with its sequence: the player shrinks away over the
// hazard, each frame drawn over the one before. True when it happened.
bool runDeath(Level& level, ScreenStack& stack);
// A thing being collected, with its pictures.
void runCollecting(Board& board, int stepProgress, Dir moveDir);
// A throw due now, with its flight over the redrawn scene. True when it happened.
bool runJump(Level& level, ScreenStack& stack);
// The same with the sequence run to its end, for the tests and tools.
bool runDeath(Level& level);
bool runJump(Level& level);

// The sequences as states. A death's picture draws the board it is given
// (as the death left it); a throw's moves its board's player along the flight.
std::unique_ptr<FrameState> deathPicture(const Board& board, const Death& death);
std::unique_ptr<FrameState> jumpPicture(Board& board, const Jump& jump, int poseRow);
