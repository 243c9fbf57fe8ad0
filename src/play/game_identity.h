// The game's names, keys and picture, which the platform is told of: it
// knows no game of its own.
#pragma once

#include "platform/folders.h"

inline constexpr int gamePictureWidth = 1024;
inline constexpr int gamePictureHeight = 768;

// Tells the platform; asked again at every start-up, so that a test or a
// tool that starts the game without main gets the same.
void describeGame();
FolderNames gameFolderNames();
