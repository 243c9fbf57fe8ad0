/*
 * Saves the progress and then the fewest steps, after telling queued file problems; a success sets
 * saveFailedAt to -1, and a failure stamps it with the wall time and warns.
 */
#include "screens/saving.h"

#include <string>

#include "data/problems.h"
#include "data/progress.h"
#include "data/step_bests.h"
#include "draw/draw.h"
#include "platform/platform.h"
#include "platform/trace.h"

void saveProgress() {
  std::string error;
  tellProblems();
  // The fewest steps are written after the progress, and only with it.
  if (writeProgress(error) && writeStepBests(error)) {
    saveFailedAt = -1;
    I_Trace("save done unlocked %d", game.unlockedLevel);
    return;
  }
  saveFailedAt = I_WallTime();
  I_Warning("cannot save the progress (%s)", error.c_str());
  I_Trace("save failed %s", error.c_str());
}

void tellProblems() {
  for (const std::string& line : takeProblems()) I_Warning("%s", line.c_str());
}
