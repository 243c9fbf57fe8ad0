#include "play/demo.h"

#include <allegro5/allegro_primitives.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <string>

#include "board/board.h"
#include "board/rules.h"
#include "data/progress.h"
#include "data/solutions.h"
#include "data/text_lines.h"
#include "data/text_table.h"
#include "draw/assets.h"
#include "draw/text_line.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "platform/trace.h"
#include "play/background.h"
#include "screens/action_keys.h"
#include "solve/solve.h"

Demo demo{};

namespace {

// How long "no way found" stays, in seconds of game time, and how often the
// thinking sign's dots move while the frames poll the search.
constexpr double noteSeconds = 3.0;
constexpr double dotSeconds = 0.25;
constexpr double searchPoll = 0.02;

Background<SolveAnswer> search;

// A death or the door under way: H must not take its ending away.
bool levelEnds(const Level& level) { return level.run.restartFade || levelEnding(level.board); }

void startDemo(Level& level) {
  if (demo.ownLevel) return;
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

void traceAt(const char* what, const Level& level) {
  Cell at = cellOf(level.board.playerX, level.board.playerY);
  I_Trace("%s %d %d %d", what, at.col, at.row, level.run.steps);
}

// The way from here ends where the player left off, with every cycle as far
// on as when H came; the stored solution's with the level afresh.
void stopDemo(Level& level, const char* why) {
  demo.running = false;
  I_Trace("demo stop %s", why);
  if (!demo.fromHere) {
    game.levelLoaded = false;
    return;
  }
  demo.fromHere = false;
  restoreSnapshot(demo.given, level);
  game.levelLoaded = true;
  traceAt("demo back", level);
}

// What the search can start from: nothing under way between two presses.
bool atRest(const Level& level) {
  const LevelRun& run = level.run;
  return run.stepProgress == 0 && !run.slide.active && !run.carry.active && !jumpDue(level.board, run.stepProgress);
}

// The copy is the search's own: the game goes on with the level meanwhile.
void startSearch(const Level& level) {
  demo.asked = false;
  demo.given = takeSnapshot(level);
  SolveAsk ask{level, demo.given.takenAt, I_RestRule().grain};
  search.start([ask](const std::atomic<bool>& cancel) { return solveFrom(ask, cancel); });
  traceAt("hint search", level);
}

void cancelSearch(const char* why) {
  bool was = hintSearching();
  demo.asked = false;
  search.stop();
  if (was) I_Trace("hint stop %s", why);
}

// The way was found from the position H was pressed in: the walk starts from
// it again, its cycles where they were then, as the solver played them.
void walkFromHere(Level& level, const std::string& moves) {
  restoreSnapshot(demo.given, level);
  LevelRun& run = level.run;
  demo.running = true;
  demo.fromHere = true;
  demo.heldSteps = run.steps;
  startWalk(demo.walk, moves, level);
  traceAt("demo start here", level);
}

void takeAnswer(Level& level) {
  std::optional<SolveAnswer> answer = search.take();
  if (!answer) return;
  if (answer->verdict == SolveVerdict::way) {
    walkFromHere(level, answer->moves);
    return;
  }
  demo.noteUntil = I_GetTime() + noteSeconds;
  I_Trace("hint none %d %zu", int(answer->verdict), answer->positions);
}

// A search under way: a key ends it and does nothing more; a death or a
// reload takes away the position it searches from.
void runSearch(Level& level) {
  holdPlayClock(level.run);
  if (!game.levelLoaded || levelEnds(level)) return cancelSearch("level");
  if (anyInputHeld()) {
    takeHeldInput();
    return cancelSearch("input");
  }
  if (demo.asked) {
    if (atRest(level)) startSearch(level);
    return;
  }
  takeAnswer(level);
}

// At the start the stored solution is the way; after a step the search
// finds one from here.
void answerH(Level& level) {
  if (level.run.steps == 0 || levelEnds(level)) return startDemo(level);
  takeHeldInput();
  demo.noteUntil = 0;
  demo.asked = true;
  demo.playClockLag = std::clamp(I_GetTime() - level.run.secondClock, 0.0, 0.999);
  runSearch(level);
}

void fadeNote() {
  if (demo.noteUntil > 0 && (anyInputHeld() || I_GetTime() >= demo.noteUntil)) demo.noteUntil = 0;
}

// Only the walk's key is down; everything the player holds was checked before.
void feedWalkKey(const Level& level) {
  input.keyboardState = ALLEGRO_KEYBOARD_STATE{};
  int key = walkKey(demo.walk, level);
  if (key) I_SetKeyIn(input.keyboardState, key, true);
}

}  // namespace

void runDemoInput(Level& level) {
  if (hintSearching()) return runSearch(level);
  if (!demo.running) {
    fadeNote();
    if (actionHeld(Action::hint)) answerH(level);
    return;
  }
  // The play clock was last held in the frame before: a demonstration that
  // stops in this frame must not leave the time since then counted as play.
  holdPlayClock(level.run);
  // A reload the demonstration did not ask for (a death) ends it too.
  if (!game.levelLoaded) {
    stopDemo(level, "reload");
    return;
  }
  if (anyInputHeld()) {
    takeHeldInput();
    stopDemo(level, "input");
    return;
  }
  feedWalkKey(level);
  if (demo.walk.state == WalkState::stuck) {
    stopDemo(level, demo.walk.fault);
  } else if (demo.walk.state == WalkState::done && !levelEnds(level)) {
    stopDemo(level, "moves over");
  }
}

bool endDemoAtDoor(Level& level) {
  if (!demo.running) return false;
  stopDemo(level, "door");
  return true;
}

bool hintSearching() { return demo.asked || search.busy(); }

void stopHintSearch() { cancelSearch("end"); }

double hintSecondsUntilDue(double now) {
  if (hintSearching()) return searchPoll;
  if (demo.noteUntil > 0) return std::max(0.0, demo.noteUntil - now) + 0.001;
  return 1e9;
}

bool playClockHeld() { return demo.running || hintSearching(); }

void holdPlayClock(LevelRun& run) {
  if (playClockHeld()) run.secondClock = I_GetTime() - demo.playClockLag;
}

int stepsShown(const LevelRun& run) { return demo.running ? demo.heldSteps : run.steps; }

namespace {

// A band over the top of the board, below the top bar.
void drawHintBand(int line, const std::string& after) {
  const ALLEGRO_FONT* font = assets.fontBold22;
  std::string text = textLine(line);
  int width = al_get_text_width(font, (text + "...").c_str());
  float left = 512 - width / 2.0f;
  al_draw_filled_rectangle(left - 16, 34, left + width + 16, 66, al_map_rgba(0, 0, 0, 210));
  drawText(font, al_map_rgb(222, 222, 22), left, 36, 0, text + after);
}

}  // namespace

void drawDemoBanner() {
  if (!I_Drawing()) return;
  if (hintSearching()) {
    // The dots move with the game clock: the frames go on while it thinks.
    int dots = 1 + static_cast<int>(I_GetTime() / dotSeconds) % 3;
    drawHintBand(textHintThinking, std::string(dots, '.'));
  } else if (demo.noteUntil > 0) {
    drawHintBand(textHintNoWay, "");
  }
  if (!demo.running) return;
  al_draw_scaled_bitmap(assets.atlas, 0, 585, 5, 5, 562, 5, 92, 19, 0);
  drawTextLine(assets.fontBold22, al_map_rgb(233, 33, 33), 608, 2, ALLEGRO_ALIGN_CENTRE, 103);
}
