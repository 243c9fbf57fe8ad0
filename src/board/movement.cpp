#include "board/board.h"
#include "board/rules.h"

namespace {

void showPush(LevelRun& run, Dir d) {
  run.poseRow = pushRow(d);
  if (run.moveDir == d) run.moveDir = Dir::none;
}

// A box taken up in an earlier frame whose step never began goes back, so
// that a different key now cannot leave it in neither layer. The push goes
// with it: left set, the step would walk the player onto the box; the keys
// held now decide afresh.
void returnUncarriedBox(Level& level) {
  LevelRun& run = level.run;
  Board& board = level.board;
  if (!run.carry.active) return;
  setObjectOn(board, stepCell(cellOf(board.playerX, board.playerY), run.moveDir), run.carry.code);
  run.carry.active = false;
  run.moveDir = Dir::none;
}

// A moving slider is in neither layer. A box pushed into the cell it is in or
// about to enter could meet it there, and one of the two would be lost.
bool slideCrosses(const LevelRun& run, Cell c) {
  if (!run.slide.active) return false;
  Cell here = cellOf(run.slide.x, run.slide.y);
  return c == here || c == stepCell(here, run.slide.dir);
}

// The four tests for one held direction. A box is only marked for taking up;
// the caller takes it once every key has had its say.
void tryDirection(Level& level, Dir d, Cell& boxToTake) {
  LevelRun& run = level.run;
  Board& board = level.board;
  Cell player = cellOf(board.playerX, board.playerY);
  Cell ahead = stepCell(player, d), beyond = stepCell(player, d, 2);
  if (baseOn(board, ahead) <= 16) {
    run.poseRow = walkRow(d);
    run.moveDir = d;
    run.carry.active = false;
  }
  // Code 20 blocks a step right without showing the push.
  if (baseOn(board, ahead) > (d == Dir::right ? 20 : 19)) showPush(run, d);
  int thing = objectOn(board, ahead);
  if (thing == objSlider && run.slide.active) {
    showPush(run, d);
    return;
  }
  if (run.moveDir != d || !isThing(thing)) return;
  if (isThing(objectOn(board, beyond)) || baseOn(board, beyond) > codeWater || slideCrosses(run, beyond)) {
    run.poseRow = pushRow(d);
    run.moveDir = Dir::none;
    run.carry.active = false;
  } else if (thing == objBox || thing == objCagedBox) {
    run.poseRow = pushRow(d);
    run.carry.code = thing;
    run.carry.active = true;
    run.carry.to = beyond;
    boxToTake = ahead;
  } else if (thing == objSlider && !run.slide.active) {
    run.slide.active = true;
    run.slide.dir = d;
    run.slide.x = board.playerX + cellSize * dirDx(d);
    run.slide.y = board.playerY + cellSize * dirDy(d);
    setObjectOn(board, ahead, objNone);
  }
}

void advanceWalkFrame(LevelRun& run) {
  if (run.stepProgress > 0 && run.stepProgress % 7 == 0) ++run.animFrame;
  if (run.animFrame > 11 || run.stepProgress == 0) run.animFrame = 0;
}

void playStepSound(const LevelRun& run, RuleSounds& sounds) {
  if (run.stepProgress != 1) return;
  if (!run.carry.active)
    sounds.add(sfxStep, 0.8f, 0.0f, 1.0f);
  else
    sounds.add(sfxPushStep, 0.5f, 0.0f, 1.0f);
}

void tickPlayer(Level& level, double now) {
  LevelRun& run = level.run;
  Board& board = level.board;
  if (!(now > run.playerClock + 0.0001)) return;
  run.carry.x = board.playerX;
  run.carry.y = board.playerY;
  if (run.moveDir != Dir::none) {
    int dx = dirDx(run.moveDir), dy = dirDy(run.moveDir);
    board.playerX += dx;
    board.playerY += dy;
    ++run.stepProgress;
    run.poseRow = walkRow(run.moveDir);
    run.carry.x = board.playerX + cellSize * dx;
    run.carry.y = board.playerY + cellSize * dy;
  }
  if (run.carry.active && run.stepProgress > 0) run.poseRow = pushRow(run.moveDir);
  run.playerClock = now;
}

// At pixel 81 cellOf already gives the cell the player walks into.
void putDownCarried(Level& level) {
  const LevelRun& run = level.run;
  Board& board = level.board;
  if (!run.carry.active || run.stepProgress != 81) return;
  Cell player = cellOf(board.playerX, board.playerY);
  setObjectOn(board, player, objNone);
  setObjectOn(board, stepCell(player, run.moveDir), run.carry.code);
}

}  // namespace

void handleArrows(Level& level, const HeldArrows& arrows) {
  returnUncarriedBox(level);
  Cell boxToTake{};
  for (Dir d : {Dir::right, Dir::left, Dir::up, Dir::down})
    if (arrows.held[int(d)]) tryDirection(level, d, boxToTake);
  // Taken up only now that the step's direction is settled: a later key that
  // walks elsewhere has cleared carrying and the box stays where it lies.
  if (level.run.carry.active) setObjectOn(level.board, boxToTake, objNone);
}

void stepPlayer(Level& level, double now, RuleSounds& sounds) {
  advanceWalkFrame(level.run);
  playStepSound(level.run, sounds);
  tickPlayer(level, now);
  putDownCarried(level);
}

void applyArrivalEffects(Level& level) {
  LevelRun& run = level.run;
  Board& board = level.board;
  if (run.stepProgress != 82) return;
  int b = baseOn(board, cellOf(board.playerX, board.playerY));
  if (b == codeMug) ++run.attemptMugs;
  // A level without a door has nothing to open; the last level's door cell
  // must stay as it is.
  if (b == codeExitKey && run.door.present) {
    setBaseOn(board, {run.door.col, run.door.row}, run.door.kind - 40);
    run.door.opening = true;
  }
}

void advanceDoorOpening(Door& door) {
  if (!door.opening) return;
  if (++door.ticks % 20 == 0) ++door.offset;
  if (door.offset > cellSize) {
    door.opening = false;
    door.ticks = door.offset = 0;
  }
}
