// Levels are values: the board's rules change only the level they are given,
// on the time they are given, so two levels step side by side, or on two
// threads, each as it would alone.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "board/rules.h"
#include "support/board_text.h"
#include "support/rule_board.h"
#include "support/state_digest.h"

namespace {

class LevelValues : public RuleTest {};

// The rules of a frame in the order the main loop runs them, a frame every
// 2 ms of the level's own clock.
void stepRules(Level& level, Dir held, double now, RuleSounds& heard) {
  LevelRun& run = level.run;
  if (run.stepProgress == 0) {
    HeldArrows keys{};
    keys.held[int(held)] = true;
    handleArrows(level, keys);
  }
  stepPlayer(level, now, heard);
  applyArrivalEffects(level);
  if (run.slide.active)
    advanceSlide(level.board, run.slide, run.stepProgress, now, heard, run.carry.active ? run.carry.to : noCell);
  animateWater(run.water, now);
  updateTraps(level.board, run.traps, now, heard);
  updateBeams(level.board, run.beams, run.stepProgress, run.carry.active, now);
  checkDeath(level);
  collectEffects(level.board, run.stepProgress, run.moveDir, heard);
  advanceDoorOpening(run.door);
  if (run.stepProgress == cellSize) {
    run.stepProgress = 0;
    run.moveDir = Dir::none;
    run.carry.active = false;
  }
}

struct Walk {
  std::string picture;
  std::vector<Dir> keys;  // held a step's worth of frames each
};

Level levelOf(const std::string& picture, double now) {
  setBoardFromText(picture);
  Level level{board, {}};
  initLevelRun(level.run, now);
  return level;
}

// The digest after every step: a fault shows at the step it happens in.
std::vector<std::string> stepAll(Level& level, const std::vector<Dir>& keys, double start) {
  std::vector<std::string> digests;
  double now = start;
  for (Dir d : keys) {
    for (int f = 0; f < 2 * cellSize; ++f) {
      RuleSounds heard;
      now += 0.002;
      stepRules(level, d, now, heard);
    }
    digests.push_back(stateDigest(level, now));
  }
  return digests;
}

// A box pushed, a slider set off into water, a mug and the key taken, traps
// turning and a beam cut; and a second board where the keeper walks into a beam.
const Walk walks[] = {
    {rows({"#.....t..#", "#@bk.s.~.#", "#.m...t..#", "E........#"}),
     {Dir::right, Dir::right, Dir::up, Dir::right, Dir::right, Dir::down, Dir::down, Dir::left}},
    {rows({"#@..m.~..#", "#.s.b....#", "#..t.....#", "E........#"}),
     {Dir::down, Dir::right, Dir::right, Dir::down, Dir::down, Dir::up}},
};

std::vector<std::string> alone(const Walk& w) {
  Level level = levelOf(w.picture, 1000.0);
  return stepAll(level, w.keys, 1000.0);
}

TEST_F(LevelValues, TwoLevelsSteppedInTurnEachEndAsAlone) {
  std::vector<std::string> first = alone(walks[0]), second = alone(walks[1]);
  ASSERT_NE(first.back(), second.back());
  Level a = levelOf(walks[0].picture, 1000.0), b = levelOf(walks[1].picture, 1000.0);
  // A frame of one, then a frame of the other, on clocks apart.
  double nowA = 1000.0, nowB = 1000.0;
  std::vector<std::string> gotA, gotB;
  size_t steps = std::max(walks[0].keys.size(), walks[1].keys.size());
  for (size_t s = 0; s < steps; ++s)
    for (int f = 0; f < 2 * cellSize; ++f) {
      RuleSounds heard;
      if (s < walks[0].keys.size()) stepRules(a, walks[0].keys[s], nowA += 0.002, heard);
      if (s < walks[1].keys.size()) stepRules(b, walks[1].keys[s], nowB += 0.002, heard);
      if (f == 2 * cellSize - 1 && s < walks[0].keys.size()) gotA.push_back(stateDigest(a, nowA));
      if (f == 2 * cellSize - 1 && s < walks[1].keys.size()) gotB.push_back(stateDigest(b, nowB));
    }
  EXPECT_EQ(gotA, first);
  EXPECT_EQ(gotB, second);
}

TEST_F(LevelValues, ALevelSteppedOnASecondThreadEndsAsAlone) {
  std::vector<std::string> first = alone(walks[0]), second = alone(walks[1]);
  Level a = levelOf(walks[0].picture, 1000.0), b = levelOf(walks[1].picture, 1000.0);
  std::vector<std::string> gotA, gotB;
  // Many rounds, so that the two threads overlap for most of them.
  for (int round = 0; round < 20; ++round) {
    Level onThread = a, onMain = b;
    std::thread other([&] { gotA = stepAll(onThread, walks[0].keys, 1000.0); });
    gotB = stepAll(onMain, walks[1].keys, 1000.0);
    other.join();
    ASSERT_EQ(gotA, first) << "round " << round;
    ASSERT_EQ(gotB, second) << "round " << round;
  }
}

}  // namespace
