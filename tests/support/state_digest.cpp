#include <cstdio>
#include <sstream>

#include "board/board.h"
#include "platform/platform.h"
#include "support/state_digest.h"

namespace {

std::string sinceTick(double clock) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6f", I_GetTime() - clock);
  return text;
}

}  // namespace

std::string stateDigest(const LevelRun& run, bool withTimedRules) {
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
    << run.restartFade << " mugs " << run.attemptMugs << "\ndoor " << run.door.present << ' ' << run.door.col << ','
    << run.door.row << ' ' << run.door.kind << " opening " << run.door.opening << ' ' << run.door.ticks << ' '
    << run.door.offset << '\n';
  if (withTimedRules)
    s << "traps " << run.traps.phase << " +" << sinceTick(run.traps.clock) << " water " << run.water.phase << " +"
      << sinceTick(run.water.clock) << " beams " << run.beams.phase << " +" << sinceTick(run.beams.clock) << " slider +"
      << sinceTick(run.slide.clock) << " keeper +" << sinceTick(run.playerClock) << '\n';
  return s.str();
}
