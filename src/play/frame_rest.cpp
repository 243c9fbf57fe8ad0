#include "play/frame_rest.h"

#include <algorithm>

#include "board/frame_step.h"
#include "board/rules.h"
#include "data/progress.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "play/demo.h"
#include "play/main_loop.h"

namespace {

// The rules compare with > on the clock: wake a little after the moment.
constexpr double pastDue = 0.001;

}  // namespace

// A demonstration moves on by itself, like a step under way. The frame in
// which the clock ticked drew the new second over the old one, with no box
// between: it must not stay on screen.
bool boardAtRest(const Level& level) {
  return !demo.running && game.levelLoaded && game.currentLevel <= game.levelCount && !playSession.quitRequested &&
         levelAtRest(level);
}

double secondsUntilDue(const Level& level, double now) {
  const LevelRun& run = level.run;
  // The trap cycle turns on a board without traps too, but shows nothing there.
  double due = run.secondClock + playSecond;
  if (boardHasTraps(level.board)) due = std::min(due, run.traps.clock + trapPeriod);
  // With water on the board the beams move on in the water's frames: their
  // shorter period would otherwise double the frames drawn at rest.
  if (boardHasWater(level.board))
    due = std::min(due, run.water.clock + waterPeriod);
  else if (hasEmitters(level.board))
    due = std::min(due, run.beams.clock + beamPeriod);
  return std::max(0.0, due - now) + pastDue;
}

void restBeforeFrame(const Level& level) {
  // The board first: it is quickly found busy, the keys take a scan.
  if (!boardAtRest(level) || !inputAtRest()) return;
  I_WaitForInput(secondsUntilDue(level, I_GetTime()));
}
