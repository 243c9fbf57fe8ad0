#include "solve/game_frames.h"

#include <cmath>
#include <string>

#include "board/rules.h"

namespace {

// Pads that throw the player back and forth never let the board rest; the
// walk would give up only after thousands of frames.
constexpr int maxThrows = 16;

// Where the game's clock starts, and the rest that ends every frame of play.
constexpr double startTime = 1000.0;
constexpr double frameEndRest = 0.001;

// Everything the frames read or write of the level run, in one place.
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
void setRest(LevelRun& run, int mugs, int trapPhase, double now) {
  resetLevelRunForLoad(run);
  restartRunClocks(run, now);
  run.door.opening = false;
  run.attemptMugs = mugs;
  run.traps.phase = trapPhase;
}
void setTrapClock(LevelRun& run, double trapClock) { run.traps.clock = trapClock; }

Point playerAt(const Board& board) { return {board.playerX, board.playerY}; }

}  // namespace

GameFrames::GameFrames(const std::string& record, double clockGrain, const ReplayTiming& timing)
    : timing_(timing), record_(record) {
  // Exact grains of time: a timed rule decides alike whenever the same span has passed.
  clock_.grain = clockGrain;
  clock_.now = startTime;
  initLevelRun(level_.run, clock_.now);
  frame(Dir::none);
  emitters_ = hasEmitters(level_.board);
  clock_.now += timing.startOffsetMs / 1000.0;
}

GameFrames::GameFrames(const Level& level, double now, double clockGrain)
    : emitters_(hasEmitters(level.board)), level_(level), loaded_(true) {
  clock_.grain = clockGrain;
  clock_.now = now;
}

void GameFrames::placeAt(const Position& at, int trapPhase, int msSinceTrapChange) {
  level_.board = at.board;
  Point origin = cellOrigin(at.player.col, at.player.row);
  level_.board.playerX = origin.x;
  level_.board.playerY = origin.y;
  setRest(level_.run, at.mugs, trapPhase, clock_.now);
  // A frame at rest, as the last of a move's frames is, lets the player's
  // tick come round for the next press; the trap cycle's time is set after it.
  frame(Dir::none);
  setTrapClock(level_.run, clock_.now - msSinceTrapChange / 1000.0);
}

// As the game's frame begins: with the board and the keys at rest it sleeps
// until the next timed rule is due, unless a key has just gone down.
void GameFrames::waitBeforeFrame(bool held) {
  if (!waitsMoveClock_ || !loaded_ || !levelAtRest(level_) || heldBefore_ || held) return;
  clock_.now += secondsUntilDue(level_, clock_.now);
}

// A frame of play as the game runs it headless: the wait before it, the
// load it is asked for, its rules and the rest that ends it.
void GameFrames::frame(Dir held) {
  waitBeforeFrame(held != Dir::none);
  heldBefore_ = held != Dir::none;
  if (!loaded_) {
    loadLevelValue(level_, &record_);
    loaded_ = true;
  }
  FrameInput input;
  input.arrows.held[int(held)] = held != Dir::none;
  stepFrame(level_, input, clock_, events_);
  if (events_.levelUnloaded) loaded_ = false;
  clock_.rest(frameEndRest);
}

// The player has come into the open door: the step runs to its end, as
// the level-end fade lets it, and the board is scored as it then lies.
GameFrames::Result GameFrames::finishStep() {
  while (stepUnderWay(level_.run) && !endFadeNearlyOver(level_.run)) frame(Dir::none);
  return Result::finished;
}

void GameFrames::extraFrames(int count) {
  for (int n = 0; n < count && !died(level_.run) && !levelEnding(level_.board); ++n) frame(Dir::none);
}

GameFrames::Result GameFrames::walk(char move) {
  pushed_ = false;
  bool stepped = false;
  int throws = 0;
  startWalk(walk_, std::string(1, move), level_);
  for (;;) {
    Dir held = walkDir(walk_, level_);
    if (walkOver(walk_)) break;
    bool wasStepping = stepUnderWay(level_.run);
    Point before = playerAt(level_.board);
    frame(held);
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
  waitsMoveClock_ = move == waitMove;
  Result r = walk(move);
  waitsMoveClock_ = false;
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
  return static_cast<int>(std::floor((clock_.now - trapClockOf(level_.run)) * 1000 + 1e-6));
}
