/*
 * Ends every frame the screens produce and runs stacks of frame states to their end. Each tick
 * asks the top state for a FrameEnd, and endFrame carries it out in a fixed order: the rests asked
 * for first, then the flip, the release of drawing and the pause. While busyBesideGame is above
 * zero, frames are timed on the wall clock from one counted end to the next, and the tally is
 * traced when that work stops. The run functions wrap a screen in a fresh ScreenStack over a scene
 * board, which is the played level's unless another is given.
 */
#include "play/ticker.h"

#include <algorithm>

#include "draw/draw.h"
#include "draw/screen_surface.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "platform/trace.h"
#include "play/background.h"
#include "play/main_loop.h"
#include "screens/screen_kit.h"
#include "screens/screens.h"

namespace {

// The frames while work runs beside the game, each from its start to the
// next's: the figure that says whether that work ever holds the game up.
// On the wall clock, as the game clock moves only by the frames' rests.
struct BesideFrames {
  // Takes busyBesideGame's state at each counted frame end; a change of it resets the other
  // fields.
  bool watching = false;
  double frameStart = 0.0;
  long frames = 0;
  double longest = 0.0;
};
BesideFrames beside;

// An end that shows nothing, pauses not and rests not is no frame of its own: its time goes into
// the next end that counts.
bool endsAFrame(const FrameEnd& end) {
  return end.show || end.pause != FrameEnd::Pause::none || end.restsFirstCount > 0;
}

// At a frame's end, which is the next one's start.
void watchBesideFrames() {
  double now = I_WallTime();
  // The first end after work starts only sets frameStart, so frames counts whole spans from one
  // end to the next.
  if (beside.watching) {
    ++beside.frames;
    beside.longest = std::max(beside.longest, now - beside.frameStart);
  }
  bool busy = busyBesideGame > 0;
  if (beside.watching && !busy) I_Trace("beside frames %ld longest %.1f ms", beside.frames, beside.longest * 1000);
  // Starting or stopping starts the tally over, with watching set to busy.
  if (beside.watching != busy) beside = BesideFrames{busy};
  beside.frameStart = now;
}

}  // namespace

void showScreenFrame() {
  surfaceToBackBuffer();
  I_FlipDisplay();
  targetScreen();
}

void endFrame(const FrameEnd& end) {
  // Rests asked for before the show come before the flip.
  for (int i = 0; i < end.restsFirstCount; ++i) I_Rest(end.restsFirst[i]);
  if (end.show && end.backBufferOnly)
    I_FlipDisplay();
  else if (end.show)
    showScreenFrame();
  // Drawing is released only after the frame is on the display.
  if (end.heldDrawing) I_ReleaseDrawing();
  switch (end.pause) {
    case FrameEnd::Pause::none: break;
    case FrameEnd::Pause::rest: I_Rest(end.rest); break;
    case FrameEnd::Pause::screenRest:
      // With input at rest the wait is handed to I_WaitForInput; otherwise a 1 ms rest keeps
      // frames coming while input is under way.
      if (inputAtRest())
        I_WaitForInput(screenRest);
      else
        I_Rest(0.001);
      break;
  }
  if (endsAFrame(end)) watchBesideFrames();
}

void tick(ScreenStack& stack) {
  endFrame(stack.top().tick(stack));
  // Ended states leave only after their frame is ended, so that frame's show and rests still
  // happen.
  stack.dropEnded();
}

void runScreen(std::unique_ptr<FrameState> screen) { runScreen(std::move(screen), playedLevel.board); }

void runToEnd(ScreenStack& stack) {
  while (!stack.empty()) tick(stack);
}

void runScreen(std::unique_ptr<FrameState> screen, const Board& scene) {
  ScreenStack stack(scene);
  stack.push(std::move(screen));
  runToEnd(stack);
}

void runMainMenu(bool& quitRequested) { runScreen(mainMenu(quitRequested)); }
void runLevelGrid() { runScreen(levelGrid()); }
void runResetDialog() { runScreen(resetDialog()); }
void runHelpScreen() { runScreen(helpScreen()); }
void runAboutScreen() { runScreen(aboutScreen()); }

void runResultScreen(const Board& scene, int& attemptMugs, int stepsTakenBack, int steps) {
  runScreen(resultScreen(attemptMugs, stepsTakenBack, steps), scene);
}
void runFinalScreen(const Board& scene) { runScreen(finalScreen(), scene); }
void enterScreenTransition(const Board& scene) { runScreen(screenTransition(scene), scene); }
void levelFadeIn(const Board& scene) { runScreen(levelFade(scene), scene); }
void fadeToBlack() { runScreen(blackFade()); }

ResultRun prepareResultScreen(const Board& scene, int attemptMugs, int stepsTakenBack, int steps) {
  ResultRun run = startResultScreen(scene, attemptMugs, stepsTakenBack, steps);
  // The transition runs as a whole screen to its end before the panel is composed.
  enterScreenTransition(scene);
  composeResultPanel(run);
  return run;
}

bool runResultFrame(ResultRun& run, CloseWatch& watch) {
  bool leaving = false;
  // resultFrame sets leaving, and its FrameEnd is ended in either case.
  endFrame(resultFrame(run, watch, leaving));
  return leaving;
}
