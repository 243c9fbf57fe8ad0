/*
 * Turns a board and a level run into text that compares equal only when the layers, the keeper and
 * the run's fields match. The timed rules appear as offsets from a given time rather than as clock
 * values, so two states taken at different moments can still match. The two entry points differ
 * only in which board is read and where that time comes from.
 */
#include <cstdio>
#include <sstream>

#include "board/board.h"
#include "platform/platform.h"
#include "support/state_digest.h"

namespace {

// How long before now the clock was set, to six decimals: now 1000.25 and clock 1000 give
// "0.250000".
std::string sinceTick(double now, double clock) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6f", now - clock);
  return text;
}

// Each row lists every cell as base/object, then the keeper, step, carry, slide, fade, door and
// counters follow in a fixed order.
std::string digestOf(const Board& board, const LevelRun& run, bool withTimedRules, double now) {
  std::ostringstream s;
  for (int r = 0; r < layerRows; ++r) {
    for (int c = 0; c < layerCols; ++c)
      s << board.baseLayer[cellIndex(c, r)] << '/' << board.objectLayer[cellIndex(c, r)] << ' ';
    s << '\n';
  }
  s << "keeper " << board.playerX << ',' << board.playerY << " pose " << run.poseRow << " frame " << run.animFrame
    << "\nstep " << run.stepProgress << " dir " << int(run.moveDir) << " carrying " << run.carry.active << ' '
    << run.carry.code << " at " << run.carry.x << ',' << run.carry.y << " to " << run.carry.to.col << ','
    << run.carry.to.row << "\nslide " << run.slide.active << " dir " << int(run.slide.dir) << " at " << run.slide.x << ','
    << run.slide.y << " progress " << run.slide.progress << "\nfade " << run.fadeCounter << " restart "
    << run.restartFade << " mugs " << run.attemptMugs << " steps " << run.steps << "\ndoor " << run.door.present << ' ' << run.door.col << ','
    << run.door.row << ' ' << run.door.kind << " opening " << run.door.opening << ' ' << run.door.ticks << ' '
    << run.door.offset << '\n';
  // Each timed rule shows its phase and its clock's distance from now, so the digest does not
  // change as the clock moves on, as long as every rule clock moves with it.
  if (withTimedRules)
    s << "traps " << run.traps.phase << " +" << sinceTick(now, run.traps.clock) << " water " << run.water.phase << " +"
      << sinceTick(now, run.water.clock) << " beams " << run.beams.phase << " +" << sinceTick(now, run.beams.clock) << " slider +"
      << sinceTick(now, run.slide.clock) << " keeper +" << sinceTick(now, run.playerClock) << '\n';
  return s.str();
}

}  // namespace

// Reads the shared board and measures from the platform's current time.
std::string stateDigest(const LevelRun& run, bool withTimedRules) {
  return digestOf(board, run, withTimedRules, I_GetTime());
}

// Reads the level's own board, always with the timed rules, measured from the time the caller
// passes.
std::string stateDigest(const Level& level, double now) { return digestOf(level.board, level.run, true, now); }
