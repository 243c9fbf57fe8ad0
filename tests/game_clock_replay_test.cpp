// Every shipped level's stored solution played on the game clock, against
// the wall clock and with every shown frame slowed down, ends exactly where
// the headless replay on the driven clock ends: the same board, keeper,
// timed rules, mugs, points, star and play time. Frames the slow display
// cannot show in time run without drawing; the game must not notice.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "data/progress.h"
#include "level_source.h"
#include "platform/platform.h"
#include "screens/screens.h"
#include "support/replay.h"
#include "support/test_env.h"

namespace {

constexpr double slowDisplay = 0.020;  // seconds added to every frame shown
// The wall clock's pace for the whole set: the 23 minutes of play of the 50
// levels (result screens counted) take under a minute and a half of the
// machine's time, besides starting the game and drawing.
constexpr double fastWall = 20.0;

struct EndState {
  bool walked = false;
  std::string digest;  // board, keeper, level run and timed rules
  int mugs = -1;
  int points = -1;     // what the result screen counts up to
  int bestMugs = -1;
  int star = -1;
  int playSeconds = -1;
  double startedAt = 0;  // the game clock as the level run began
  double gameSeconds = 0;
  long frames = 0, shown = 0, waits = 0;
};

// Loads the level in a frame of its own and walks its solution; the result
// screen runs until the star lights.
EndState playSolution(int n, const std::string& moves, const std::function<void()>& useClock) {
  ScratchMedia media;
  startGame();
  // The fresh install has no progress files, which leaves the last run's in memory.
  resetProgress();
  useClock();
  EndState end;
  end.startedAt = I_GetTime();
  long waitsBefore = platform.waits, shownBefore = platform.shown;
  {
    Replay replay(n, moves);
    replay.waitForTheStar();
    replay.holdIdleKey();
    replay.load();
    ::testing::AssertionResult walked = replay.walk();
    EXPECT_TRUE(walked) << "level " << n;
    if (walked) {
      EXPECT_TRUE(replay.finish()) << "level " << n;
    }
    end.walked = walked && replay.finished();
    end.digest = replay.digest();
    end.mugs = replay.mugs();
    end.points = pointsTarget(board, replay.mugs());
    end.frames = replay.frames();
    end.waits = platform.waits - waitsBefore;
  }
  end.bestMugs = progress.bestMugs[n];
  end.star = progress.starTaken[n];
  end.playSeconds = progress.playSeconds;
  end.gameSeconds = I_GetTime() - end.startedAt;
  end.shown = platform.shown - shownBefore;
  stopGame();
  return end;
}

// The real game's clock, against a wall clock running `wallSpeed` times as
// fast as the machine's, on a display that takes slowDisplay longer than it
// should to show a frame.
void useGameClock(double wallSpeed) {
  platform.drivenClock = false;
  platform.sleepForReal = true;
  platform.drawing = true;
  platform.showFrames = true;
  platform.slowDisplay = slowDisplay;
  platform.wallSpeed = wallSpeed;
  I_RestartGameClock();
}

// The walk holds an idle key throughout, so that the loop never waits for
// input, as in the demonstration. A wait at rest would tell the two clocks
// apart through drawing: on the game clock a wait after a frame that was not
// drawn ends at the display's next refresh, so that frame can be seen, and
// counts as long as it lasted; the walk, which acts frame by frame, then
// starts its next move after that extra frame instead of after the whole
// wait, and the timed rules fall elsewhere between the moves.
// The driven clock counts in the game clock's grains, as the level tool's
// does: every sum is exact, so a rule which compares a span with its period
// decides alike to the last bit whatever number either clock started from.
// Without the grain a sum of 1 ms rests lands on a 3 ms period a hair early
// or late depending on that number, and a slider moves every third frame or
// every fourth.
void useDrivenClock() {
  platform.drawing = false;
  platform.clockGrain = gameClockGrain;
}

void expectSameEnd(int n, const EndState& real, const EndState& driven) {
  EXPECT_TRUE(driven.walked) << "level " << n << " on the driven clock";
  EXPECT_TRUE(real.walked) << "level " << n << " on the game clock";
  EXPECT_EQ(real.digest, driven.digest) << "level " << n;
  EXPECT_EQ(real.mugs, driven.mugs) << "level " << n;
  EXPECT_EQ(real.points, driven.points) << "level " << n;
  EXPECT_EQ(real.bestMugs, driven.bestMugs) << "level " << n;
  EXPECT_EQ(real.star, driven.star) << "level " << n;
  EXPECT_EQ(real.playSeconds, driven.playSeconds) << "level " << n;
  EXPECT_EQ(real.gameSeconds, driven.gameSeconds) << "level " << n;
  // The solutions win every level's star: a run that ends early cannot pass.
  EXPECT_EQ(driven.star, 1) << "level " << n;
  // No wait while the level was played: the result screen does not wait either.
  EXPECT_EQ(real.waits, 0) << "level " << n;
  // The slow display must have shown frames, and skipped some.
  EXPECT_GT(real.shown, 0) << "level " << n;
  EXPECT_LT(real.shown, real.frames) << "level " << n;
}

void playBothWays(int n, double wallSpeed) {
  LevelSource level;
  std::string moves;
  ASSERT_TRUE(readShippedLevel(n, level, moves));
  if (moves.empty()) GTEST_SKIP() << "level " << n << " has no stored solution yet";

  auto began = std::chrono::steady_clock::now();
  EndState real = playSolution(n, moves, [&] { useGameClock(wallSpeed); });
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began);
  EndState driven = playSolution(n, moves, useDrivenClock);
  expectSameEnd(n, real, driven);
  std::printf("level %02d at wall speed %g: %.2f s of play in %lld ms, %ld frames, %ld shown, %ld waits\n", n, wallSpeed,
              real.gameSeconds, static_cast<long long>(ms.count()), real.frames, real.shown, real.waits);
}

class GameClockReplay : public ::testing::TestWithParam<int> {};

TEST_P(GameClockReplay, EndsAsTheDrivenReplay) { playBothWays(GetParam(), fastWall); }

INSTANTIATE_TEST_SUITE_P(gameClock, GameClockReplay, ::testing::ValuesIn(walkedLevels()), levelName);

// The fast wall clock is no part of why the game clock keeps its pace: the
// same at the machine's own pace, on a level with traps, water and a slider.
TEST(GameClockReplayAtRealPace, EndsAsTheDrivenReplay) { playBothWays(18, 1.0); }

// A wait is a rest that input may cut short. At rest a frame's own time
// (here 20 ms of work) is taken out of the wait that follows it, not lost:
// the game keeps the wall's pace. A wait that runs its course counts its
// whole length exactly; one that input already waiting ends at once counts
// the frame's time, at most its length. A stall is caught up only to the
// limit. The machine's clock is the test's, so a loaded machine cannot
// stretch a frame's work into a stall.
TEST(GameClockWait, KeepsTheWallsPaceAndCountsItsWholeLength) {
  ScratchMedia media;
  startGame();
  double machine = 100.0;
  platform.machineClock = [&] { return machine; };
  platform.machineSleep = [&](double seconds) { machine += seconds; };
  useGameClock(1.0);
  ALLEGRO_KEYBOARD_STATE keys;
  I_ReadKeyboard(&keys);

  double game = I_GetTime(), wall = I_WallTime();
  for (int frame = 0; frame < 5; ++frame) {
    machine += 0.02;
    double before = I_GetTime();
    EXPECT_FALSE(I_WaitForInput(0.05));
    EXPECT_NEAR(I_GetTime() - before, 0.05, gameClockGrain);
  }
  // Without taking the frames' time out of the waits the game loses 0.1 s here.
  EXPECT_NEAR((I_WallTime() - wall) - (I_GetTime() - game), 0.0, 5 * gameClockGrain);

  // A frame that took a second: all but the limit is let go, so rests
  // catch up only that much without sleeping.
  machine += 1.0;
  EXPECT_FALSE(I_WaitForInput(0.05));
  double stalled = machine;
  I_Rest(catchUpLimit - 0.05);
  EXPECT_EQ(machine, stalled);
  I_Rest(0.1);
  EXPECT_NEAR(machine - stalled, 0.05, 2 * gameClockGrain);

  I_SetKey(ALLEGRO_KEY_LSHIFT, true);
  machine += 0.02;
  double before = I_GetTime();
  EXPECT_TRUE(I_WaitForInput(0.05));
  EXPECT_NEAR(I_GetTime() - before, 0.02, 2 * gameClockGrain);
  stopGame();
}

}  // namespace
