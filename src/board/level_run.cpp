#include "board/level_run.h"

#include "platform/platform.h"

int walkRow(Dir d) {
  switch (d) {
    case Dir::right: return 0;
    case Dir::left: return 83;
    case Dir::up: return 166;
    case Dir::down: return 249;
    default: return 0;
  }
}

int pushRow(Dir d) { return d == Dir::none ? 0 : walkRow(d) + 332; }

void restartRunClocks(LevelRun& run) {
  double now = I_GetTime();
  run.playerClock = run.secondClock = run.slideClock = now;
  run.waterClock = run.trapClock = run.beamClock = now;
}

void initLevelRun(LevelRun& run) {
  ALLEGRO_EVENT_QUEUE* queue = run.eventQueue;
  run = LevelRun{};
  run.eventQueue = queue;
  restartRunClocks(run);
}

void resetLevelRunForLoad(LevelRun& run) {
  run.stepProgress = 0;
  run.moveDir = Dir::none;
  run.carrying = 0;
  run.slideActive = 0;
  run.slideDir = Dir::none;
  run.slideProgress = 0;
  run.fadeCounter = 0;
  run.restartFade = 0;
  run.attemptMugs = 0;
}

bool levelEnding() {
  int b = baseAt(cellOf(board.playerX, board.playerY));
  return isOpenDoor(b) || board.playerX <= 19 || board.playerY <= 19;
}
