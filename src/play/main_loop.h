// The main loop: one frame after another until the player quits.
#pragma once

#include <allegro5/allegro.h>

#include <functional>
#include <string>

#include "board/level_run.h"
#include "draw/frame_state.h"

// What belongs to the running program rather than to the level: a step
// taken back or a level loaded leaves it as it is.
struct PlaySession {
  ALLEGRO_EVENT_QUEUE* eventQueue;  // the display's close event
  bool quitRequested;               // set by the main menu's quit item
  bool fullScreenKeyHeld;           // F11 was down at the last frame's test
};
extern PlaySession playSession;

// The level being played: the one the game's frames run and every screen
// opens over. Tests and the level tool step values of their own.
extern Level playedLevel;

// Before the first frame, after startUp: the level run state zeroed with
// every clock at now, and the close event of the display watched.
void beginLevelRun(Level& level);
// The same with no display, whose close event there is none to watch.
void beginHeadlessRun(Level& level);
void endLevelRun(Level& level);

// The first start: level 1 loaded and drawn, and the how-to-play card opened
// over it until the player puts it away (play true, then thenPlay) or
// closes the game (play false).
void openHowToPlay(ScreenStack& stack, Level& level, bool& play, std::function<void()> thenPlay);

// Runs one frame of play, with the states it opens, through the ticker;
// false when play ends (Escape, close, quit item).
bool runFrame(Level& level);

// A level that is not the campaign's, played by its own record: what the
// play leaves for its caller.
struct OwnRun {
  std::string record;        // the level's plain lines (data/level_file.h)
  bool reachedDoor = false;  // the level-end fade ran out
  bool closed = false;       // the window's close button or a quit signal ended it
  int attemptMugs = 0;       // as the door found them
  int steps = 0;
  int stepsTakenBack = 0;
  std::string moves;         // every step from the level's start to where the keeper stands
};
// Plays it in frames until Escape, the close button or the door. The
// campaign's level, load, history, demonstration and stuck watch are left
// as they were; H at its start does nothing, after a step it searches.
void runOwnFrames(Level& level, OwnRun& own);

// startUp, the frames (play at the bottom of the ticker's stack), shutDown.
int runGame();
