// The one place that ends frames: shows them and rests between them.
#pragma once

#include <functional>
#include <memory>

#include "draw/frame_state.h"
#include "screens/result.h"

// Shows the screen surface as the next frame; the surface stays the target.
void showScreenFrame();

// Ends a frame as the state asked. While any Background is busy the frames
// are timed on the wall clock, and as the last one stops the trace gets
// "beside frames <count> longest <ms> ms".
void endFrame(const FrameEnd& end);

// One frame of the state on top of the stack, ended; ended states leave.
void tick(ScreenStack& stack);

// The program's one loop of frames: runs the states on the stack until none is left.
void runToEnd(ScreenStack& stack);

// Runs a state, and whatever it opens, to its end.
void runScreen(std::unique_ptr<FrameState> screen);
// The same over another board than the played level's.
void runScreen(std::unique_ptr<FrameState> screen, const Board& scene);

// The screens run to their end, for the callers that wait on them.
void runMainMenu(bool& quitRequested);
void runLevelGrid();
void runResetDialog();
void runHelpScreen();
void runAboutScreen();
void runResultScreen(const Board& scene, int& attemptMugs, int stepsTakenBack = 0, int steps = 0);
void runFinalScreen(const Board& scene);
void enterScreenTransition(const Board& scene);
void levelFadeIn(const Board& scene);
void fadeToBlack();

// The result screen run a frame at a time as the ticker runs it, for the
// tests and the bench: prepared through its transition, then one frame per
// call, true when the player leaves (that frame is not shown).
ResultRun prepareResultScreen(const Board& scene, int attemptMugs, int stepsTakenBack = 0, int steps = 0);
bool runResultFrame(ResultRun& run, CloseWatch& watch);
