/*
 * Runs the state search on level sources. startOf builds each search start from the level's start
 * cells, its mug count and its star threshold, and adds game frames only when the level holds a
 * trap code. solveLevel, solveLevels and playMoves all begin from that start. solveLevels spreads
 * the levels over threads and times each search.
 */
#include "solver.h"

#include <chrono>
#include <stdexcept>

#include "data/level_file.h"
#include "level_jobs.h"
#include "level_rules.h"
#include "platform/platform.h"

bool levelHasTraps(const LevelSource& level) {
  for (const auto& row : level.codes)
    for (int v : row)
      if (isTrap(v)) return true;
  return false;
}

GameFrames framesOf(const LevelSource& level, const ReplayTiming& timing) {
  // The number has to fall in 1 to levelFileLines / linesPerRecord; any other number throws
  // invalid_argument before any frames are built.
  if (level.number < 1 || level.number > levelFileLines / linesPerRecord)
    throw std::invalid_argument("level " + std::to_string(level.number) + " has no place in the level table");
  return GameFrames(recordText(level), gameClockGrain, timing);
}

namespace {

SearchStart startOf(const LevelSource& level) {
  SearchStart start;
  start.cells = loadStart(level);
  if (levelHasTraps(level)) start.frames = framesOf(level);
  start.mugsToTake = mugsInLevel(level.number);
  // The star threshold is indexed by the level's number.
  start.starPoints = starThreshold[level.number];
  return start;
}

}  // namespace

SolveReport solveLevel(const LevelSource& level, size_t maxStates) {
  return searchLevel(startOf(level), maxStates);
}

std::vector<SolveReport> solveLevels(const std::vector<LevelSource>& levels, int threads,
                                     std::vector<double>* seconds) {
  std::vector<SolveReport> reports(levels.size());
  std::vector<double> spent(levels.size());
  // The trap levels' searches play frames and take by far the longest.
  auto trapLevel = [&levels](size_t i) { return levelHasTraps(levels[i]); };
  // Each job writes only its own reports[i] and spent[i], so the results keep the levels' order
  // whatever the threads finish. trapLevel marks the long jobs for runJobs.
  runJobs(levels.size(), threads, trapLevel, [&](size_t i) {
    auto start = std::chrono::steady_clock::now();
    reports[i] = solveLevel(levels[i]);
    spent[i] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  });
  // Times are copied out only when the caller passes a vector.
  if (seconds) *seconds = spent;
  return reports;
}

PlayResult playMoves(const LevelSource& level, const std::string& moves) { return playMoves(startOf(level), moves); }
