// The word over the board when the position the player made can no longer
// be won: the check runs beside the game after each step that ends at rest,
// on copies of the level and of the steps kept, and the frame only polls it.
#pragma once

#include "board/level_run.h"
#include "solve/stuck.h"

// What the line says: canBeWon and unknown show nothing.
struct StuckLine {
  StuckVerdict verdict = StuckVerdict::unknown;
  int stepsBack = 0;
  bool shown() const { return verdict == StuckVerdict::stepsBack || verdict == StuckVerdict::restart; }
};

// Each frame, after the frame's step: a new position at rest starts a new
// check, a step under way drops the running one.
void watchStuck(const Level& level);
void drawStuckLine();
// The line's panel at the foot of the board, its text centred in it.
inline constexpr int stuckPanelLeft = 122, stuckPanelRight = 902;
const StuckLine& stuckLine();
// Whether a check is running: for tests, which step frames until it is done.
bool stuckCheckRunning();
// Stops the check and forgets the line: the end of play, or a new game.
void stopStuckWatch();
