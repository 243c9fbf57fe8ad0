#include "play/frame_rest.h"

#include <algorithm>

#include "board/rules.h"
#include "data/progress.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "play/demo.h"

namespace {

// The rules compare with > on the clock: wake a little after the moment.
constexpr double pastDue = 0.001;

bool boardAnimates() { return boardHasWater() || boardHasEmitters(); }

}  // namespace

// A demonstration moves on by itself, like a step under way. The frame in
// which the clock ticked drew the new second over the old one, with no box
// between: it must not stay on screen.
bool boardAtRest(const LevelRun& run) {
  return !demo.running && !run.clockTicked && game.levelLoaded != 0 && game.currentLevel <= game.levelCount &&
         run.quitRequested == 0 && run.stepProgress == 0 && run.slideActive == 0 && run.restartFade == 0 &&
         run.markerOpening == 0 && !levelEnding() && !jumpDue(run.stepProgress);
}

double secondsUntilDue(const LevelRun& run, double now) {
  double due = std::min(run.secondClock + playSecond, run.trapClock + trapPeriod);
  if (boardHasWater()) due = std::min(due, run.waterClock + waterPeriod);
  if (boardHasEmitters()) due = std::min(due, run.beamClock + beamPeriod);
  return std::max(0.0, due - now) + pastDue;
}

void restBeforeFrame(const LevelRun& run) {
  // The board first: it is quickly found busy, the keys take a scan.
  if (!boardAtRest(run) || !inputAtRest()) return;
  double wait = secondsUntilDue(run, I_GetTime());
  if (boardAnimates()) wait = std::min(wait, animatedRest);
  I_WaitForInput(wait);
}
