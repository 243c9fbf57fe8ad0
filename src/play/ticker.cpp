#include "play/ticker.h"

#include "draw/screen_surface.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "play/main_loop.h"
#include "screens/screen_kit.h"
#include "screens/screens.h"

void endFrame(const FrameEnd& end) {
  if (end.show) showScreenFrame();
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

void runScreen(std::unique_ptr<FrameState> screen) {
  ScreenStack stack(playedLevel.board);
  stack.push(std::move(screen));
  while (!stack.empty()) tick(stack);
}

void runMainMenu(bool& quitRequested) { runScreen(mainMenu(quitRequested)); }
void runLevelGrid() { runScreen(levelGrid()); }
void runResetDialog() { runScreen(resetDialog()); }
void runHelpScreen() { runScreen(helpScreen()); }
void runAboutScreen() { runScreen(aboutScreen()); }

bool runHowToPlayCard() {
  bool play = false;
  runScreen(howToPlayCard(play));
  return play;
}
