/*
 * Helpers for the rule tests: a fixture that resets the platform with drawing off, a count of
 * recorded samples, board pictures built as text and read back a row at a time, and a keeper and
 * level run placed by hand.
 */
#include "support/board_text.h"
#include "support/rule_board.h"
#include "support/test_env.h"

void RuleTest::SetUp() {
  usePlatformForTests();
  platform.drawing = false;
}

int RuleTest::count(Sfx n) {
  int k = 0;
  for (const PlayedSample& s : platform.samplesPlayed) k += s.sample == n;
  return k;
}

std::string rows(std::initializer_list<const char*> lines) {
  std::string text = "#############\n";
  for (const char* l : lines) text += std::string(l) + "\n";
  return text;
}

// Each printed line is 13 cells and a newline, so row r starts at byte r * 14; row 2, for example,
// is bytes 28 to 40.
std::string rowText(int r) { return boardToText(false).substr(static_cast<size_t>(r) * 14, 13); }

std::string padded(const std::string& row) { return row + std::string(13 - row.size(), '#'); }

void placePlayer(Cell c) {
  Point p = cellOrigin(c.col, c.row);
  board.playerX = p.x;
  board.playerY = p.y;
}

LevelRun stepping(int stepProgress, Dir d) {
  LevelRun run{};
  run.stepProgress = stepProgress;
  run.moveDir = d;
  return run;
}
