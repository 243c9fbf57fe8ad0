// Settling the player's data folder at start-up.
#pragma once

#include <string>

#include "data/paths.h"
#include "platform/folders.h"

// Makes a missing data folder and copies the pristine level file from the
// media into it when it has none, so that a first start finds the levels.
// False, with the reason in error, when it cannot.
bool prepareDataFolder(const GameFolders& folders, std::string& error);

// Settles gamePaths for this process; a data folder that cannot be made
// ends the game with a message.
void findGameFolders(const char* argv0);
// The same folders, made nowhere: for a look at the settings without playing.
void lookAtGameFolders(const char* argv0);
