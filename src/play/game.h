// The game's start and end, and what start-up learns about the player.
#pragma once

void startUp();
void shutDown();

// In place of startUp, for tools that play levels by the game's own frames:
// no display, pictures, sounds or files. The clock is driven (only the
// frames' rests move it), keys are injected, nothing is drawn, and the
// level table is empty until levels are put into it.
void startHeadless();

// Takes the display's mode and window size into the settings and saves them.
void keepDisplayShape();

// No progress was found at start-up: a fresh data folder, a new player.
extern bool firstStart;
