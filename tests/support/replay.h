// A shipped level's stored solution played through the main loop's own
// frames, with the keys a patient player would hold, as the replay tests
// and the game clock's test play it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "board/level_run.h"
#include "support/test_level.h"
#include "level_source.h"
#include "play/solution_walk.h"

int mugsOnBoard(const LevelSource& level);

// Shipped level n and its stored solution as moves (none yet: empty).
::testing::AssertionResult readShippedLevel(int n, LevelSource& level, std::string& moves);

// A few shipped levels that together use every rule.
const std::vector<int>& levelsUsingEveryRule();
// The levels whose solutions the replay tests walk: every one, but under the
// sanitizers, whose walks take several times as long, only the few above.
const std::vector<int>& walkedLevels();

// "level07" for level 7: the name of a case parameterised by level.
std::string levelName(const ::testing::TestParamInfo<int>& param);

class Replay {
 public:
  Replay(int level, const std::string& moves);
  ~Replay();
  Replay(const Replay&) = delete;
  Replay& operator=(const Replay&) = delete;

  // Loaded by a frame of its own, so that the first step starts from the
  // level at rest rather than in the frame that loads it.
  void load();

  // After every step, once the board is at rest, that step is taken back
  // (which must give back the state it began from) and walked again (which
  // must lead to the same state as the first time).
  void takeEachStepBack();
  // The result screen counts its points up until the star lights, and only
  // then is Enter pressed; otherwise Enter is held through the level-end
  // fade, so that the result screen leaves on its first frame.
  void waitForTheStar();
  // Left Shift, which the game gives no meaning, is held from the first
  // frame to the last, as by a finger resting on it: the input is never at
  // rest, so the loop never waits for it, as in the demonstration.
  void holdIdleKey() { holdIdleKey_ = true; }

  int stepsTakenBack() const { return stepsTakenBack_; }
  std::string digest() const;

  // The frame in which the result screen ran has passed: the level asked to
  // be loaded again with the level-end fade past its end.
  bool finished() const;
  bool died() const { return died_; }
  int mugs() const { return mugs_; }
  long frames() const { return frames_; }

  // One frame of the main loop with the walk's key held.
  void frame();
  // Every move walked, up to the frame in which the level ends.
  ::testing::AssertionResult walk();
  // The frames up to the one in which the result screen has run.
  ::testing::AssertionResult finish();

 private:
  int afterMove(size_t move, int key);
  void pressEnterOnceTheStarLights();

  int level_;
  Level& played_ = playedLevel;
  LevelRun& run_ = playedLevel.run;
  SolutionWalk walk_;
  bool takeBack_ = false;
  bool waitForStar_ = false;
  bool holdIdleKey_ = false;
  long resultPolls_ = 0;
  std::vector<std::string> before_, after_;  // by move: the state it began from and led to
  int stepsTakenBack_ = 0;
  int mugs_ = 0;
  bool died_ = false;
  long frames_ = 0;
};

// How a walk of a stored solution ended: what the result screen and the
// saved progress saw, and how the clocks and the display went.
struct WalkEnd {
  bool walked = false;
  std::string digest;  // board, keeper, level run and timed rules
  bool onDoor = false;  // the keeper's cell at the end is the open door
  int mugs = -1;
  int points = -1;     // what the result screen counts up to
  int bestMugs = -1;
  int bestSteps = -1;  // the fewest steps the result screen recorded
  int star = -1;
  int playSeconds = -1;
  int stepsTakenBack = 0;
  double startedAt = 0;  // the game clock as the level run began
  double gameSeconds = 0;
  long frames = 0, shown = 0, waits = 0;
};

// A fresh game, on the clock `useClock` sets, loads level n in a frame of
// its own and walks `moves`, holding an idle key throughout; the result
// screen runs until the star lights. With `takeBack`, every step is taken
// back and walked again.
WalkEnd walkSolution(int n, const std::string& moves, const std::function<void()>& useClock, bool takeBack = false);

// The driven clock, counting in the game clock's grains, without drawing.
void useDrivenClock();
// The real game's clock, against a wall clock running `wallSpeed` times as
// fast as the machine's, on a display that is slow to show a frame.
void useGameClock(double wallSpeed);

// The walk on the game clock ends exactly as the one on the driven clock.
void expectSameEnd(int n, const WalkEnd& real, const WalkEnd& driven);
