/*
 * Reads the stored solutions file into a table with one string per level, keeping only move
 * characters from each line. Lookups by level give an empty string for any level outside 1..50.
 */
#include "data/solutions.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "data/files.h"

SolutionTable solutionTable;

void readSolutions(const char* path) {
  solutionTable = SolutionTable{};
  std::string bytes;
  if (!readDataFile(path, solutionsFileCap, bytes)) return;
  std::vector<std::string> lines = splitLines(bytes, 50);
  for (size_t i = 0; i < lines.size(); ++i)
    for (char ch : lines[i])
      if (isMove(ch)) solutionTable.moves[i + 1] += ch;
}

const std::string& solutionOf(int level) {
  static const std::string none;
  return level >= 1 && level <= 50 ? solutionTable.moves[level] : none;
}

int solutionSteps(int level) {
  const std::string& moves = solutionOf(level);
  // Waits ('.') are not steps, so "RR.D" counts 3.
  return static_cast<int>(moves.size() - std::count(moves.begin(), moves.end(), waitMove));
}
