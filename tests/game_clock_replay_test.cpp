// A stored solution played on the game clock, against the wall clock and
// with every shown frame slowed down, ends exactly where the headless replay
// on the driven clock ends: the same board, keeper, timed rules, mugs,
// points, star and play time. Frames the slow display cannot show in time
// run without drawing; the game must not notice.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "data/progress.h"
#include "level_source.h"
#include "platform/platform.h"
#include "screens/screens.h"
#include "support/replay.h"
#include "support/test_env.h"

namespace {

void playBothWays(int n, double wallSpeed) {
  LevelSource level;
  std::string moves;
  ASSERT_TRUE(readShippedLevel(n, level, moves));
  if (moves.empty()) GTEST_SKIP() << "level " << n << " has no stored solution yet";

  auto began = std::chrono::steady_clock::now();
  WalkEnd real = walkSolution(n, moves, [&] { useGameClock(wallSpeed); });
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began);
  WalkEnd driven = walkSolution(n, moves, useDrivenClock);
  expectSameEnd(n, real, driven);
  std::printf("level %02d at wall speed %g: %.2f s of play in %lld ms, %ld frames, %ld shown, %ld waits\n", n, wallSpeed,
              real.gameSeconds, static_cast<long long>(ms.count()), real.frames, real.shown, real.waits);
}

// The replay tests play every walked level on the game clock with the wall
// running fast. The fast wall clock is no part of why the game clock keeps
// its pace: the same at the machine's own pace, on a level with traps, water
// and a slider.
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
