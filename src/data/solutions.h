// The levels' stored solutions, read once from the media folder: line n of
// the file holds the moves of level n (see board/moves.h).
#pragma once

#include <string>

// Far above 50 lines of a few hundred moves; only so much of a file is read.
inline constexpr size_t solutionsFileCap = 64 * 1024;

// R L U D: one press of that arrow. '.': no key until the trap phase changes.
inline constexpr char waitMove = '.';
constexpr bool isMove(char ch) { return ch == waitMove || ch == 'R' || ch == 'L' || ch == 'U' || ch == 'D'; }

struct SolutionTable {
  std::string moves[51];  // level n at index n (0 unused); empty: no solution
};

extern SolutionTable solutionTable;

// Reads the file into the table, as every data file is read (see
// readDataFile): a missing or unreadable file leaves every level without a
// solution; bytes that are no move are dropped.
void readSolutions(const char* path);

// The moves of a level; empty for a level without a solution or out of range.
const std::string& solutionOf(int level);

// The steps of a level's stored solution: its moves less its waits; 0 without one.
int solutionSteps(int level);
