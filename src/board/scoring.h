// How a finished level is scored, when it earns its star and where the game
// goes next: rules of the game, which the result screen shows.
#pragma once

#include "board/board.h"

// Level star thresholds, index = level number.
extern const int starThreshold[51];

// Cells of bare floor (base 0 or 2, no object), and the points a finished
// board is worth.
int freeCells(const Board& b);
int pointsTarget(const Board& b, int attemptMugs);

// Where the game goes after a result screen.
struct NextLevel {
  int currentLevel;    // levelCount + 1 sends the main loop to the final screen
  int unlockedLevel;   // always equal to campaignLevel
  int campaignLevel;
};
NextLevel chooseNextLevel(int attemptMugs, int currentLevel, int unlockedLevel, int campaignLevel,
                          bool chosenFromGrid, int levelCount);

enum class Verdict {
  none,
  nextLevel,       // the campaign goes on: text line 76 with the next level
  betterThisTime,  // a replay beat the stored best, star still missing
  starWon,         // a replay (or the last level) with the level's star
};
Verdict verdictKind(int currentLevel, int campaignLevel, int attemptMugs, int storedBest, int starTaken);
