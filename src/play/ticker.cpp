#include "play/ticker.h"

#include "draw/draw.h"
#include "draw/screen_surface.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "play/main_loop.h"
#include "screens/screen_kit.h"
#include "screens/screens.h"

void showScreenFrame() {
  surfaceToBackBuffer();
  I_FlipDisplay();
  targetScreen();
}

void endFrame(const FrameEnd& end) {
  for (int i = 0; i < end.restsFirstCount; ++i) I_Rest(end.restsFirst[i]);
  if (end.show && end.backBufferOnly)
    I_FlipDisplay();
  else if (end.show)
    showScreenFrame();
  if (end.heldDrawing) I_ReleaseDrawing();
  switch (end.pause) {
    case FrameEnd::Pause::none: break;
    case FrameEnd::Pause::rest: I_Rest(end.rest); break;
    case FrameEnd::Pause::screenRest:
      if (inputAtRest())
        I_WaitForInput(screenRest);
      else
        I_Rest(0.001);
      break;
  }
}

void tick(ScreenStack& stack) {
  endFrame(stack.top().tick(stack));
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

bool runHowToPlayCard(std::function<void()> switchScreen) {
  bool play = false;
  runScreen(howToPlayCard(play, std::move(switchScreen)));
  return play;
}

void runResultScreen(const Board& scene, int& attemptMugs, int stepsTakenBack, int steps) {
  runScreen(resultScreen(attemptMugs, stepsTakenBack, steps), scene);
}
void runFinalScreen(const Board& scene) { runScreen(finalScreen(), scene); }
void enterScreenTransition(const Board& scene) { runScreen(screenTransition(scene), scene); }
void levelFadeIn(const Board& scene) { runScreen(levelFade(scene), scene); }
void fadeToBlack() { runScreen(blackFade()); }

ResultRun prepareResultScreen(const Board& scene, int attemptMugs, int stepsTakenBack, int steps) {
  ResultRun run = startResultScreen(scene, attemptMugs, stepsTakenBack, steps);
  enterScreenTransition(scene);
  composeResultPanel(run);
  return run;
}

bool runResultFrame(ResultRun& run, CloseWatch& watch) {
  bool leaving = false;
  endFrame(resultFrame(run, watch, leaving));
  return leaving;
}
