/*
 * Scores a finished board and picks what follows the result screen. The points target is the
 * number of free cells times the attempt's mugs, plus 50: for example, 20 free cells and 3 mugs
 * give 20 * 3 + 50 = 110. chooseNextLevel and verdictKind both look only at level numbers and
 * flags, and never at the board.
 */
#include "board/scoring.h"

#include "data/progress.h"

const int starThreshold[51] = {
    1,
    152, 143, 134, 143, 149, 164, 167, 146, 164, 152,  // 1..10
    179, 164, 176, 176, 170, 161, 170, 152, 149, 158,  // 11..20
    305, 345, 250, 355, 355, 330, 360, 395, 355, 345,  // 21..30
    335, 370, 340, 350, 365, 370, 430, 330, 320, 340,  // 31..40
    325, 410, 350, 315, 335, 345, 340, 375, 355, 345,  // 41..50
};

int freeCells(const Board& b) {
  int n = 0;
  for (int c = 0; c < boardCols; ++c)
    for (int r = 0; r < boardRows; ++r) {
      int i = cellIndex(c, r);
      // A cell counts when its base is floor or filled water and it holds no object. The order of
      // the walk does not matter for the count.
      if ((b.baseLayer[i] == codeFloor || b.baseLayer[i] == codeFilledWater) && b.objectLayer[i] == 0) ++n;
    }
  return n;
}

int pointsTarget(const Board& b, int attemptMugs) { return freeCells(b) * attemptMugs + 50; }

NextLevel chooseNextLevel(int attemptMugs, int currentLevel, int unlockedLevel, int campaignLevel,
                          bool chosenFromGrid, int levelCount) {
  // The last level, finished with every mug. From the campaign, play goes to levelCount + 1.
  // Picked from the grid, play returns to the campaign's level.
  if (currentLevel == levelCount && attemptMugs == mugsInLevel(levelCount)) {
    if (!chosenFromGrid) return {levelCount + 1, unlockedLevel, campaignLevel};
    return {campaignLevel, campaignLevel, campaignLevel};
  }
  // Playing through the campaign, or replaying the campaign's current level, moves all three
  // numbers on by one. Any other grid pick goes back to the campaign level.
  if (!chosenFromGrid || currentLevel == campaignLevel) {
    int next = currentLevel + 1;
    return {next, next, next};
  }
  return {campaignLevel, campaignLevel, campaignLevel};
}

Verdict verdictKind(int currentLevel, int campaignLevel, int attemptMugs, int storedBest, int starTaken) {
  // nextLevel is tested first, so the campaign's own level never gets a replay verdict unless it
  // is the last level.
  if (currentLevel == campaignLevel && currentLevel < game.levelCount) return Verdict::nextLevel;
  if (currentLevel < campaignLevel || campaignLevel >= game.levelCount) {
    if (attemptMugs > storedBest && starTaken == 0) return Verdict::betterThisTime;
    if (starTaken == 1) return Verdict::starWon;
  }
  return Verdict::none;
}
