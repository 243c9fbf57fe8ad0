/*
 * Small helpers over a LevelRun: the player picture's row for a direction, setting a run's clocks
 * and fields at start or load, and the test that starts the level-end fade.
 */
#include "board/level_run.h"


int walkRow(Dir d) {
  switch (d) {
    case Dir::right: return 0;
    case Dir::left: return 83;
    case Dir::up: return 166;
    case Dir::down: return 249;
    default: return 0;
  }
}

// A push row is its walk row plus 332, so pushRow(Dir::left) is 83 + 332 = 415; no direction gives
// 0.
int pushRow(Dir d) { return d == Dir::none ? 0 : walkRow(d) + 332; }

void restartRunClocks(LevelRun& run, double now) {
  run.playerClock = run.secondClock = run.slide.clock = now;
  run.water.clock = run.traps.clock = run.beams.clock = now;
}

void initLevelRun(LevelRun& run, double now) {
  run = LevelRun{};
  restartRunClocks(run, now);
}

void resetLevelRunForLoad(LevelRun& run) {
  run.stepProgress = 0;
  run.moveDir = Dir::none;
  run.carry.active = false;
  run.slide.active = false;
  run.slide.dir = Dir::none;
  run.slide.progress = 0;
  run.fadeCounter = 0;
  run.restartFade = false;
  run.attemptMugs = 0;
  run.steps = 0;
}

bool levelEnding(const Board& b) {
  int base = baseOn(b, cellOf(b.playerX, b.playerY));
  return isOpenDoor(base) || b.playerX <= 19 || b.playerY <= 19;
}
