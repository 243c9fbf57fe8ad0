#include "board/frame_step.h"

#include <algorithm>
#include <cmath>

#include "board/level_load.h"

namespace {

constexpr int stepLength = cellSize;
constexpr double collectRest = 0.002;  // a frame that shows a thing collected
constexpr double stepRest = 0.004;     // a frame in the middle of a step

FrameBeat beat(FrameBeat::Kind kind) {
  FrameBeat b;
  b.kind = kind;
  return b;
}

void rest(StepClock& clock, FrameEvents& events, double seconds) {
  FrameBeat b = beat(FrameBeat::Kind::rest);
  b.seconds = seconds;
  events.beats.push_back(b);
  clock.rest(seconds);
}

void hear(FrameEvents& events, const RuleSounds& heard) {
  for (int i = 0; i < heard.count; ++i) {
    FrameBeat b = beat(FrameBeat::Kind::sound);
    b.cue = heard.cues[i];
    events.beats.push_back(b);
  }
}

void atCell(FrameEvents& events, FrameBeat::Kind kind, Cell cell, Dir dir = Dir::none) {
  FrameBeat b = beat(kind);
  b.cell = cell;
  b.dir = dir;
  events.beats.push_back(b);
}

void withValue(FrameEvents& events, FrameBeat::Kind kind, int value, float phase = 0.0f) {
  FrameBeat b = beat(kind);
  b.value = value;
  b.phase = phase;
  events.beats.push_back(b);
}

Cell playerCell(const Board& board) { return cellOf(board.playerX, board.playerY); }

void tickPlayer(Level& level, const StepClock& clock, FrameEvents& events) {
  RuleSounds heard;
  stepPlayer(level, clock.now, heard);
  hear(events, heard);
}

void readArrowsAndStep(Level& level, const FrameInput& input, const StepClock& clock, FrameEvents& events) {
  Cell from = playerCell(level.board);
  handleArrows(level, input.arrows);
  tickPlayer(level, clock, events);
  if (level.run.stepProgress == 0) return;
  ++level.run.steps;
  events.stepStarted = true;
  atCell(events, FrameBeat::Kind::stepStart, from, level.run.moveDir);
}

void arrive(Level& level, FrameEvents& events) {
  LevelRun& run = level.run;
  int mugs = run.attemptMugs;
  bool opening = run.door.opening;
  applyArrivalEffects(level);
  events.mugTaken = run.attemptMugs != mugs;
  events.doorOpened = run.door.opening && !opening;
}

void slide(Level& level, const StepClock& clock, FrameEvents& events) {
  LevelRun& run = level.run;
  if (!run.slide.active) return;
  RuleSounds heard;
  advanceSlide(level.board, run.slide, run.stepProgress, clock.now, heard, run.carry.active ? run.carry.to : noCell);
  hear(events, heard);
  events.slideFinished = !run.slide.active;
}

void advanceBoard(Level& level, const FrameInput& input, const StepClock& clock, FrameEvents& events) {
  Board& board = level.board;
  LevelRun& run = level.run;
  if (run.stepProgress == 0)
    readArrowsAndStep(level, input, clock, events);
  else
    tickPlayer(level, clock, events);
  if (run.stepProgress == stepLength) atCell(events, FrameBeat::Kind::stepEnd, playerCell(board));
  arrive(level, events);
  slide(level, clock, events);
  if (animateWater(run.water, clock.now))
    withValue(events, FrameBeat::Kind::waterSheet, waterFrameNow(board, run.water.phase));
  RuleSounds heard;
  updateTraps(board, run.traps, clock.now, heard);
  hear(events, heard);
}

// A death's picture is shown before the frame goes on to what the step
// collects and where it is thrown: the rules after it read the clock it moved.
void runHazards(Level& level, StepClock& clock, FrameEvents& events) {
  LevelRun& run = level.run;
  if (updateBeams(level.board, run.beams, run.stepProgress, run.carry.active, clock.now))
    withValue(events, FrameBeat::Kind::beamSheets, run.stepProgress, run.beams.phase);
  std::optional<Death> death = checkDeath(level);
  if (!death) return;
  events.died = true;
  events.death = *death;
  events.deathBoard = level.board;
  atCell(events, FrameBeat::Kind::death, cellOf(death->x, death->y));
  restThroughDeath(clock);
}

// A frame that shows a thing collected rests 2 ms more, which the game's pace
// and every stored replay count on.
void runCollecting(Level& level, StepClock& clock, FrameEvents& events) {
  RuleSounds heard;
  std::optional<CollectPicture> picture = collectEffects(level.board, level.run.stepProgress, level.run.moveDir, heard);
  if (picture) rest(clock, events, collectRest);
  hear(events, heard);
  if (!picture) return;
  events.collect = *picture;
  events.beats.push_back(beat(FrameBeat::Kind::collect));
}

// The throw's flight, a pixel a frame, moves the player as its picture does.
void runJump(Level& level, StepClock& clock, FrameEvents& events) {
  std::optional<Jump> jump = checkJumpPad(level);
  if (!jump) return;
  events.jumped = true;
  events.jump = *jump;
  events.jumpBoard = level.board;
  events.jumpPose = level.run.poseRow;
  events.beats.push_back(beat(FrameBeat::Kind::jump));
  Jump flight = *jump;
  for (int i = 0; i < jumpFrames; ++i) advanceJump(level.board, flight, i);
  restThroughJump(clock);
}

void countSeconds(LevelRun& run, const FrameInput& input, const StepClock& clock, FrameEvents& events) {
  if (input.playClockHeld) run.secondClock = clock.now - input.playClockLag;
  run.clockTicked = clock.now >= run.secondClock + playSecond;
  if (!run.clockTicked) return;
  events.secondCounted = true;
  run.secondClock = clock.now;
}

void runRestartFade(LevelRun& run, StepClock& clock, FrameEvents& events) {
  if (!run.restartFade) return;
  ++run.fadeCounter;
  rest(clock, events, 0.001);
  withValue(events, FrameBeat::Kind::darken, 3 * run.fadeCounter);
  rest(clock, events, 0.005);
  if (run.fadeCounter <= fadeLength) return;
  events.levelUnloaded = true;
  events.beats.push_back(beat(FrameBeat::Kind::unload));
  run.fadeCounter = 0;
}

void runLevelEndFade(Level& level, StepClock& clock, FrameEvents& events) {
  LevelRun& run = level.run;
  if (!levelEnding(level.board)) return;
  if (++run.fadeCounter == 6) {
    RuleSounds heard;
    heard.add(sfxLevelEnd, 0.8f, 0.0f, 1.0f);
    hear(events, heard);
  }
  withValue(events, FrameBeat::Kind::darken, 3 * run.fadeCounter);
  rest(clock, events, 0.005);
  events.levelEndOver = run.fadeCounter > fadeLength;
}

void endStep(LevelRun& run, StepClock& clock, FrameEvents& events) {
  if (run.stepProgress == stepLength) {
    run.stepProgress = 0;
    run.moveDir = Dir::none;
    run.carry.active = false;
  } else if (run.stepProgress > 0) {
    events.endRest = stepRest;
    clock.rest(stepRest);
  }
}

}  // namespace

void StepClock::rest(double seconds) {
  if (!restsMove) return;
  now += grain > 0 ? std::round(seconds / grain) * grain : seconds;
}

void restThroughDeath(StepClock& clock) {
  for (int i = 0; i < deathFrames; ++i) clock.rest(deathFrameRest);
}

void restThroughJump(StepClock& clock) {
  for (int i = 0; i < jumpFrames; ++i) clock.rest(jumpFrameRest);
}

void FrameEvents::clear() {
  beats.clear();
  stepStarted = died = jumped = mugTaken = doorOpened = slideFinished = false;
  secondCounted = levelUnloaded = levelEndOver = false;
  endRest = 0.0;
}

void loadLevelValue(Level& level, const std::string* record) {
  Board& board = level.board;
  LevelRun& run = level.run;
  // A level without a start (a damaged file) would leave the player where
  // the last level put it, at the game's start on the board's corner, which
  // ends the level at once and unlocks the next. Parked far off the board,
  // among walls, the player can neither move nor finish.
  board.playerX = board.playerY = 20 * cellSize;
  // The door is written only when the level has one.
  int col = -1, row = -1, kind = -1;
  clearBoard(board);
  if (record) loadLevelFromRecord(board, *record, col, row, kind);
  run.door.present = kind != -1;
  if (run.door.present) {
    run.door.col = col;
    run.door.row = row;
    run.door.kind = kind;
  }
  resetLevelRunForLoad(run);
}

void stepFrame(Level& level, const FrameInput& input, StepClock& clock, FrameEvents& events) {
  LevelRun& run = level.run;
  events.clear();
  advanceBoard(level, input, clock, events);
  events.scene = level.board;
  events.beats.push_back(beat(FrameBeat::Kind::scene));
  runHazards(level, clock, events);
  runCollecting(level, clock, events);
  runJump(level, clock, events);
  advanceDoorOpening(run.door);
  countSeconds(run, input, clock, events);
  events.beats.push_back(beat(FrameBeat::Kind::pieces));
  runRestartFade(run, clock, events);
  runLevelEndFade(level, clock, events);
  endStep(run, clock, events);
}

bool levelAtRest(const Level& level) {
  const LevelRun& run = level.run;
  return !run.clockTicked && run.stepProgress == 0 && !run.slide.active && !run.restartFade && !run.door.opening &&
         !levelEnding(level.board) && !jumpDue(level.board, run.stepProgress);
}

// The rules compare with > on the clock: wake a little after the moment.
constexpr double pastDue = 0.001;

double secondsUntilDue(const Level& level, double now) {
  const LevelRun& run = level.run;
  // The trap cycle turns on a board without traps too, but shows nothing there.
  double due = run.secondClock + playSecond;
  if (boardHasTraps(level.board)) due = std::min(due, run.traps.clock + trapPeriod);
  // With water on the board the beams move on in the water's frames: their
  // shorter period would otherwise double the frames drawn at rest.
  if (boardHasWater(level.board))
    due = std::min(due, run.water.clock + waterPeriod);
  else if (hasEmitters(level.board))
    due = std::min(due, run.beams.clock + beamPeriod);
  return std::max(0.0, due - now) + pastDue;
}
