#include "play/frame_rest.h"

#include <algorithm>

#include "board/frame_step.h"
#include "board/rules.h"
#include "data/progress.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "play/demo.h"
#include "play/main_loop.h"

// A demonstration moves on by itself, like a step under way. The frame in
// which the clock ticked drew the new second over the old one, with no box
// between: it must not stay on screen.
bool boardAtRest(const Level& level) {
  return !demo.running && game.levelLoaded && game.currentLevel <= game.levelCount && !playSession.quitRequested &&
         levelAtRest(level);
}

void restBeforeFrame(const Level& level) {
  // The board first: it is quickly found busy, the keys take a scan.
  if (!boardAtRest(level) || !inputAtRest()) return;
  double now = I_GetTime();
  I_WaitForInput(std::min(secondsUntilDue(level, now), hintSecondsUntilDue(now)));
}
