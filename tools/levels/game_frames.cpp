#include "game_frames.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "board/rules.h"
#include "data/level_file.h"
#include "data/progress.h"
#include "platform/platform.h"
#include "play/game.h"
#include "play/main_loop.h"
#include "play/undo.h"

namespace {

// Pads that throw the player back and forth never let the board rest; the
// walk would give up only after thousands of frames.
constexpr int maxThrows = 16;

constexpr int arrowKeys[] = {ALLEGRO_KEY_RIGHT, ALLEGRO_KEY_LEFT, ALLEGRO_KEY_UP, ALLEGRO_KEY_DOWN};

// Everything the tool reads or writes of the level run, in one place.
bool stepUnderWay(const LevelRun& run) { return run.stepProgress > 0; }
bool died(const LevelRun& run) { return run.restartFade; }
bool pushing(const LevelRun& run) { return run.stepProgress > 0 && (run.carry.active || run.slide.active); }
// The level-end fade runs the result screen once it has counted this far.
bool endFadeNearlyOver(const LevelRun& run) { return run.fadeCounter >= fadeLength; }
int mugsOf(const LevelRun& run) { return run.attemptMugs; }
int trapPhaseOf(const LevelRun& run) { return run.traps.phase; }
double trapClockOf(const LevelRun& run) { return run.traps.clock; }
void doorOf(const LevelRun& run, Cell& door, int& kind) {
  door = run.door.present ? Cell{run.door.col, run.door.row} : Cell{0, 0};
  kind = run.door.present ? run.door.kind : 0;
}
// At rest as a load leaves it, every clock at now, with the mugs taken and
// the trap cycle's phase.
void setRest(LevelRun& run, int mugs, int trapPhase) {
  resetLevelRunForLoad(run);
  restartRunClocks(run, I_GetTime());
  run.door.opening = false;
  run.attemptMugs = mugs;
  run.traps.phase = trapPhase;
}
void setTrapClock(LevelRun& run, double trapClock) { run.traps.clock = trapClock; }

Point playerAt(const Board& board) { return {board.playerX, board.playerY}; }

}  // namespace

GameFrames::GameFrames(const LevelSource& level, const ReplayTiming& timing) : timing_(timing) {
  startHeadless();
  // Exact grains of time: a timed rule decides alike whenever the same span has passed.
  platform.clockGrain = gameClockGrain;
  platform.clockNow = 1000.0;
  if (!putLevelRecord(level.number, recordLines(level)))
    throw std::invalid_argument("level " + std::to_string(level.number) + " has no place in the level table");
  game.currentLevel = level.number;
  game.levelLoaded = false;
  beginHeadlessRun(level_);
  frame(0);
  emitters_ = hasEmitters(level_.board);
  platform.clockNow += timing.startOffsetMs / 1000.0;
}

void GameFrames::placeAt(const Position& at, int trapPhase, int msSinceTrapChange) {
  clearHistory();
  level_.board = at.board;
  Point origin = cellOrigin(at.player.col, at.player.row);
  level_.board.playerX = origin.x;
  level_.board.playerY = origin.y;
  setRest(level_.run, at.mugs, trapPhase);
  // A frame at rest, as the last of a move's frames is, lets the player's
  // tick come round for the next press; the trap cycle's time is set after it.
  frame(0);
  setTrapClock(level_.run, I_GetTime() - msSinceTrapChange / 1000.0);
}

void GameFrames::frame(int key) {
  for (int arrow : arrowKeys) I_SetKey(arrow, arrow == key);
  runFrame(level_);
}

// The player has come into the open door: the step runs to its end, as
// the level-end fade lets it, and the board is scored as it then lies.
GameFrames::Result GameFrames::finishStep() {
  while (stepUnderWay(level_.run) && !endFadeNearlyOver(level_.run)) frame(0);
  return Result::finished;
}

void GameFrames::extraFrames(int count) {
  for (int n = 0; n < count && !died(level_.run) && !levelEnding(level_.board); ++n) frame(0);
}

GameFrames::Result GameFrames::walk(char move) {
  pushed_ = false;
  bool stepped = false;
  int throws = 0;
  startWalk(walk_, std::string(1, move), level_);
  for (;;) {
    int key = walkKey(walk_, level_);
    if (walkOver(walk_)) break;
    bool wasStepping = stepUnderWay(level_.run);
    Point before = playerAt(level_.board);
    frame(key);
    if (died(level_.run)) return Result::died;
    stepped = stepped || stepUnderWay(level_.run);
    pushed_ = pushed_ || pushing(level_.run);
    if (levelEnding(level_.board)) return finishStep();
    // Only a throw moves the player between steps.
    if (!wasStepping && !stepUnderWay(level_.run) && playerAt(level_.board) != before && ++throws > maxThrows) return Result::jumpLoop;
  }
  if (walk_.state == WalkState::stuck) return stepped ? Result::jumpLoop : Result::noStep;
  return Result::ok;
}

GameFrames::Result GameFrames::play(char move) {
  // While nobody presses anything the game sleeps between frames until its
  // next timed rule is due: a wait is spent so, not in frames of 1 ms.
  platform.waitAdvancesClock = move == waitMove;
  Result r = walk(move);
  platform.waitAdvancesClock = false;
  if (r != Result::ok) return r;
  extraFrames(move == waitMove ? timing_.extraWaitFrames : timing_.extraIdleFrames);
  if (died(level_.run)) return Result::died;
  if (levelEnding(level_.board)) return finishStep();
  return Result::ok;
}

Position GameFrames::position() const {
  Position p;
  p.board = level_.board;
  p.player = cellOf(level_.board.playerX, level_.board.playerY);
  p.mugs = mugsOf(level_.run);
  doorOf(level_.run, p.door, p.doorKind);
  p.finished = levelEnding(level_.board);
  p.emitters = emitters_;
  return p;
}

int GameFrames::trapPhase() const { return trapPhaseOf(level_.run); }

int GameFrames::msSinceTrapChange() const {
  return static_cast<int>(std::floor((I_GetTime() - trapClockOf(level_.run)) * 1000 + 1e-6));
}
