// Saving the progress and telling the player what went wrong with a file.
#pragma once

// Writes the progress files as one set, then the fewest steps when they
// changed. A failure is told on stderr and, for
// a few seconds, on the top bar.
void saveProgress();

// Tells on stderr every file problem reported since the last call.
void tellProblems();
