#include "play/demo.h"

#include <algorithm>

#include "board/board.h"
#include "data/progress.h"
#include "data/solutions.h"
#include "data/text_table.h"
#include "draw/assets.h"
#include "draw/text_line.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "platform/trace.h"
#include "screens/action_keys.h"

Demo demo{};

namespace {

// A death or the door under way: H must not take its ending away.
bool levelEnds(const Level& level) { return level.run.restartFade || levelEnding(level.board); }

void startDemo(Level& level) {
  LevelRun& run = level.run;
  const std::string& moves = solutionOf(game.currentLevel);
  if (moves.empty() || levelEnds(level)) return;
  takeHeldInput();
  demo.running = true;
  demo.playClockLag = std::clamp(I_GetTime() - run.secondClock, 0.0, 0.999);
  demo.heldSteps = run.steps;
  // The level is loaded in this frame and the walk begins in the next, from
  // rest and with the trap cycle at its start, as the solution was made.
  game.levelLoaded = false;
  run.stepProgress = 0;
  run.slide.active = false;
  run.traps.phase = 0;
  run.traps.clock = I_GetTime();
  startWalk(demo.walk, moves, level);
  I_Trace("demo start level %d", game.currentLevel);
}

void stopDemo(const char* why) {
  demo.running = false;
  game.levelLoaded = false;
  I_Trace("demo stop %s", why);
}

// Only the walk's key is down; everything the player holds was checked before.
void feedWalkKey(const Level& level) {
  input.keyboardState = ALLEGRO_KEYBOARD_STATE{};
  int key = walkKey(demo.walk, level);
  if (key) I_SetKeyIn(input.keyboardState, key, true);
}

}  // namespace

void runDemoInput(Level& level) {
  if (!demo.running) {
    if (actionHeld(Action::hint)) startDemo(level);
    return;
  }
  // The play clock was last held in the frame before: a demonstration that
  // stops in this frame must not leave the time since then counted as play.
  holdPlayClock(level.run);
  // A reload the demonstration did not ask for (a death) ends it too.
  if (!game.levelLoaded) {
    demo.running = false;
    I_Trace("demo stop reload");
    return;
  }
  if (anyInputHeld()) {
    takeHeldInput();
    stopDemo("input");
    return;
  }
  feedWalkKey(level);
  if (demo.walk.state == WalkState::stuck) {
    stopDemo(demo.walk.fault);
  } else if (demo.walk.state == WalkState::done && !levelEnds(level)) {
    stopDemo("moves over");
  }
}

bool endDemoAtDoor() {
  if (!demo.running) return false;
  stopDemo("door");
  return true;
}

void holdPlayClock(LevelRun& run) {
  if (demo.running) run.secondClock = I_GetTime() - demo.playClockLag;
}

int stepsShown(const LevelRun& run) { return demo.running ? demo.heldSteps : run.steps; }

void drawDemoBanner() {
  if (!demo.running || !I_Drawing()) return;
  al_draw_scaled_bitmap(assets.atlas, 0, 585, 5, 5, 562, 5, 92, 19, 0);
  drawTextLine(assets.fontBold22, al_map_rgb(233, 33, 33), 608, 2, ALLEGRO_ALIGN_CENTRE, 103);
}
