// Levels are values: a frame's rules change only the level they are given,
// on the clock they are given, so two levels step side by side, or on two
// threads, each as it would alone.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "board/frame_step.h"
#include "platform/platform.h"
#include "support/board_text.h"
#include "support/rule_board.h"
#include "support/state_digest.h"

namespace {

class LevelValues : public RuleTest {};

// A frame as the main loop steps it, with the rest that ends it.
void stepRules(Level& level, Dir held, StepClock& clock, FrameEvents& events) {
  FrameInput input;
  input.arrows.held[int(held)] = held != Dir::none;
  stepFrame(level, input, clock, events);
  clock.rest(0.001);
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

StepClock clockAt(double now) {
  StepClock clock;
  clock.now = now;
  clock.grain = gameClockGrain;
  return clock;
}

// The sounds a frame asked for, by number.
std::string heardIn(const FrameEvents& events) {
  std::string heard;
  for (const FrameBeat& b : events.beats)
    if (b.kind == FrameBeat::Kind::sound) heard += " " + std::to_string(int(b.cue.sfx));
  return heard;
}

// A step's frames, and the level and what was heard when they are over.
struct Stepper {
  Level level;
  StepClock clock;
  FrameEvents events;
  std::string heard;

  void frame(Dir held) {
    stepRules(level, held, clock, events);
    heard += heardIn(events);
  }
  std::string digest() { return stateDigest(level, clock.now) + " heard" + heard; }
};

Stepper stepperOf(const Walk& w) { return {levelOf(w.picture, 1000.0), clockAt(1000.0), {}, ""}; }

// The digest after every step: a fault shows at the step it happens in.
std::vector<std::string> stepAll(Stepper& s, const std::vector<Dir>& keys) {
  std::vector<std::string> digests;
  for (Dir d : keys) {
    for (int f = 0; f < 2 * cellSize; ++f) s.frame(d);
    digests.push_back(s.digest());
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
  Stepper s = stepperOf(w);
  return stepAll(s, w.keys);
}

TEST_F(LevelValues, TwoLevelsSteppedInTurnEachEndAsAlone) {
  std::vector<std::string> first = alone(walks[0]), second = alone(walks[1]);
  ASSERT_NE(first.back(), second.back());
  // The keeper of the second dies: its picture moves that level's clock alone.
  ASSERT_NE(second.back().find("restart 1"), std::string::npos) << second.back();
  Stepper a = stepperOf(walks[0]), b = stepperOf(walks[1]);
  // A frame of one, then a frame of the other.
  std::vector<std::string> gotA, gotB;
  size_t steps = std::max(walks[0].keys.size(), walks[1].keys.size());
  for (size_t s = 0; s < steps; ++s)
    for (int f = 0; f < 2 * cellSize; ++f) {
      if (s < walks[0].keys.size()) a.frame(walks[0].keys[s]);
      if (s < walks[1].keys.size()) b.frame(walks[1].keys[s]);
      if (f == 2 * cellSize - 1 && s < walks[0].keys.size()) gotA.push_back(a.digest());
      if (f == 2 * cellSize - 1 && s < walks[1].keys.size()) gotB.push_back(b.digest());
    }
  EXPECT_EQ(gotA, first);
  EXPECT_EQ(gotB, second);
}

TEST_F(LevelValues, ALevelSteppedOnASecondThreadEndsAsAlone) {
  std::vector<std::string> first = alone(walks[0]), second = alone(walks[1]);
  std::vector<std::string> gotA, gotB;
  // Many rounds, so that the two threads overlap for most of them.
  for (int round = 0; round < 20; ++round) {
    Stepper onThread = stepperOf(walks[0]), onMain = stepperOf(walks[1]);
    std::thread other([&] { gotA = stepAll(onThread, walks[0].keys); });
    gotB = stepAll(onMain, walks[1].keys);
    other.join();
    ASSERT_EQ(gotA, first) << "round " << round;
    ASSERT_EQ(gotB, second) << "round " << round;
  }
}

}  // namespace
