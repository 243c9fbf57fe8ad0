// What went wrong with a file, as lines for the game to tell. The readers
// and writers only report; the game's flow decides how the player hears of it.
#pragma once

#include <string>
#include <vector>

void reportProblem(std::string line);
// The lines reported since the last call, oldest first.
std::vector<std::string> takeProblems();
