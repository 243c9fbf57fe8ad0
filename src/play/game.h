// The game's start and end, and what start-up learns about the player.
#pragma once

void startUp();
void shutDown();

// Takes the display's mode and window size into the settings and saves them.
void keepDisplayShape();

// No progress was found at start-up: a fresh data folder, a new player.
extern bool firstStart;
