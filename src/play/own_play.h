// Levels that are not the campaign's (the editor's, a pack's) played with
// the game's own rules, clock, pictures, undo and death.
#pragma once

#include <string>

#include "board/level_text.h"

struct OwnPlayEnd {
  bool won = false;    // the door was reached (with mugs of mugsToTake)
  int mugs = 0;
  int mugsToTake = 0;  // the mugs on the board at its start
  int points = 0;      // what the result screen counts up to; 0 when the door was not reached
  int steps = 0;
  std::string moves;   // every step from the level's start to the door, a move string
};

// Plays a level that is not one of the campaign's over the current screens, with the game's rules,
// clock, pictures, undo and death; returns when the player leaves (Escape) or reaches the door.
// The campaign's progress, bests and stars are never read or written by it.
// showResult: after the door the result screen counts the points up, with the star at starPoints.
OwnPlayEnd playOwnLevel(const LevelText& level, bool showResult, int starPoints);
