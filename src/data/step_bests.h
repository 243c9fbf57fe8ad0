// The fewest steps the player has taken to a level's door with every mug,
// kept in a file of its own beside the progress files: steps.txt, one line
// "level N = S" per level with a best.
#pragma once

#include <string>

// Far above any real walk; a stored figure above it is not ours.
inline constexpr int maxStoredSteps = 999999;

struct StepBests {
  int fewest[51];  // level n at index n (0 unused); 0: no best yet
  bool changed;    // differs from the file: the next save writes it
};

extern StepBests stepBests;

// Start-up. Reads leniently: a line that is not a level's best is dropped;
// a file that is no text of ours (empty, binary, too long) gives no bests.
// Either is reported as a problem; a missing file is a player without bests.
void readStepBests();

// The file's text as a save writes it.
std::string stepBestsFileText();

// Writes the file through a temporary, when the bests changed since it was
// read or last written. False with the reason in error when it was not.
bool writeStepBests(std::string& error);

// A finished attempt with every mug: a walk shorter than the best replaces it.
void recordSteps(int level, int steps);
// 0 when the level has none, or is out of range.
int fewestSteps(int level);

// Every best gone (written by the next save).
void resetStepBests();
