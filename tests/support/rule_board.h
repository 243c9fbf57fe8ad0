// The board's rules called one by one, headless, with the driven clock: the
// fixture and the board pictures those tests share.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>

#include "board/board.h"
#include "support/test_level.h"
#include "board/level_run.h"
#include "draw/sound_bank.h"
#include "platform/platform.h"

// A fresh platform for each test: driven clock at 1000 s, no drawing,
// samples recorded.
class RuleTest : public ::testing::Test {
 protected:
  void SetUp() override;
  // How many times the sample was asked for since the platform was reset.
  static int count(Sfx n);
};

// A board picture with row 0 all wall and the given rows below it.
std::string rows(std::initializer_list<const char*> lines);

// One text line of the board as boardToText prints it.
std::string rowText(int r);

// A short row of a picture as rowText gives it: the cells left out are walls.
std::string padded(const std::string& row);

void placePlayer(Cell c);

// A level run at that pixel of a step in that direction, nothing carried.
LevelRun stepping(int stepProgress, Dir d);

// Which samples were asked for at which pixel of a step.
using HeardAt = std::multimap<int, int>;  // sample -> pixel

// Moves the player pixel by pixel from cell `from` in direction d, calling
// rule(p) after each pixel as the main loop would.
template <typename Rule>
HeardAt walk(Cell from, Dir d, Rule rule) {
  HeardAt heard;
  Point o = cellOrigin(from.col, from.row);
  for (int p = 1; p <= cellSize; ++p) {
    board.playerX = o.x + p * dirDx(d);
    board.playerY = o.y + p * dirDy(d);
    size_t before = platform.samplesPlayed.size();
    rule(p);
    for (size_t i = before; i < platform.samplesPlayed.size(); ++i)
      heard.emplace(platform.samplesPlayed[i].sample, p);
  }
  return heard;
}
