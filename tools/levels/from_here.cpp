/*
 * Builds a solver question from a point partway along a level's stored solution, checks a solver's
 * answer by replaying it, and picks evenly spaced places along a move string. askAlong and
 * wayFault both work through GameFrames: the first plays stored moves to reach a position, the
 * second plays the answer's moves from the question's level, time and clock grain.
 */
#include "from_here.h"

#include <vector>

#include "platform/platform.h"
#include "solver.h"

SolveAsk askAlong(const LevelSource& level, const std::string& moves, size_t walked, std::string& fault) {
  GameFrames frames = framesOf(level);
  fault.clear();
  for (size_t i = 0; i < walked && i < moves.size(); ++i)
    if (frames.play(moves[i]) != GameFrames::Result::ok) {
      fault = "the stored solution stops at move " + std::to_string(i + 1);
      break;
    }
  return {frames.level(), frames.now(), gameClockGrain};
}

// An empty result means the moves finish the level on their very last move with every mug taken.
std::string wayFault(const SolveAsk& ask, const SolveAnswer& answer) {
  if (answer.verdict != SolveVerdict::way) return "no way: verdict " + std::to_string(int(answer.verdict));
  GameFrames frames(ask.level, ask.now, ask.clockGrain);
  const std::string& moves = answer.moves;
  for (size_t i = 0; i < moves.size(); ++i) {
    GameFrames::Result r = frames.play(moves[i]);
    if (r == GameFrames::Result::finished) {
      if (i + 1 < moves.size()) return "the level ends at move " + std::to_string(i + 1);
      if (frames.position().mugs != mugsOfLevel(ask.level))
        return std::to_string(frames.position().mugs) + " mugs of " + std::to_string(mugsOfLevel(ask.level));
      return "";
    }
    if (r != GameFrames::Result::ok) return "move " + std::to_string(i + 1) + " ends with " + std::to_string(int(r));
  }
  return "the moves end before the door";
}

std::vector<size_t> placesAlong(const std::string& moves, int positions) {
  std::vector<size_t> places;
  // The last move walks into the door: the place before it is the last at rest.
  size_t last = moves.empty() ? 0 : moves.size() - 1;
  // For example, 9 moves and 4 positions give last 8 and places 2, 4, 6 and 8; empty moves give
  // all zeros.
  for (int k = 1; k <= positions; ++k) places.push_back(last * k / positions);
  return places;
}
