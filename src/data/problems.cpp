/*
 * Keeps reported lines in one shared list until takeProblems hands them over and empties it.
 */
#include "data/problems.h"

#include <utility>

namespace {

std::vector<std::string> reported;

}  // namespace

void reportProblem(std::string line) { reported.push_back(std::move(line)); }

std::vector<std::string> takeProblems() { return std::exchange(reported, {}); }
