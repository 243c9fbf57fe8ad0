// The one place that ends frames: shows them and rests between them.
#pragma once

#include <functional>
#include <memory>

#include "draw/frame_state.h"

// Ends a frame as the state asked.
void endFrame(const FrameEnd& end);

// One frame of the state on top of the stack, ended; ended states leave.
void tick(ScreenStack& stack);

// Runs a state, and whatever it opens, to its end.
void runScreen(std::unique_ptr<FrameState> screen);

// The screens run to their end, for the callers that wait on them.
void runMainMenu(bool& quitRequested);
void runLevelGrid();
void runResetDialog();
void runHelpScreen();
void runAboutScreen();
bool runHowToPlayCard(std::function<void()> switchScreen);
