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
    << "\nstep " << run.stepProgress << " dir " << int(run.moveDir) << " carrying " << run.carrying << ' '
    << run.carriedCode << " at " << run.carriedX << ',' << run.carriedY << " to " << run.carriedTo.col << ','
    << run.carriedTo.row << "\nslide " << run.slideActive << " dir " << int(run.slideDir) << " at " << run.slideX << ','
    << run.slideY << " progress " << run.slideProgress << "\nfade " << run.fadeCounter << " restart "
    << run.restartFade << " mugs " << run.attemptMugs << "\ndoor " << run.hasDoor << ' ' << run.markerCol << ','
    << run.markerRow << ' ' << run.markerKind << " opening " << run.markerOpening << ' ' << run.openingTicks << ' '
    << run.openingOffset << '\n';
  if (withTimedRules)
    s << "traps " << run.trapPhase << " +" << sinceTick(run.trapClock) << " water " << run.waterPhase << " +"
      << sinceTick(run.waterClock) << " beams " << run.beamPhase << " +" << sinceTick(run.beamClock) << " slider +"
      << sinceTick(run.slideClock) << " keeper +" << sinceTick(run.playerClock) << '\n';
  return s.str();
}
