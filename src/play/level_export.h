// A shipped level written out as a level text (board/level_text.h).
#pragma once

#include <string>

// Level n (1..50) of the pristine level file among the media, its stored
// solution as the proof. False with the reason in error when it cannot be read.
bool shippedLevelText(int n, std::string& text, std::string& error);
