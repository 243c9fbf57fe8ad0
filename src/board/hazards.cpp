/*
 * Board hazards: scans for water and traps, the death check, the trap cycle flipping traps between
 * safe and deadly, and the water's animation phase.
 */
#include "board/rules.h"

namespace {

// Tested only when a step has just ended: a pit, water, a deadly trap, or a beam mark lying on the
// cell.
bool killsOnArrival(int b, int o) {
  return b == codePit || b == codeWater || b == codeTrapDeadly || isBeamMark(o);
}

// The water frames 0..3 over the phases 0..9.
int waterFrame(int phase) { return phase <= 2 ? 0 : phase <= 4 ? 1 : phase <= 6 ? 2 : 3; }

}  // namespace

bool boardHasWater(const Board& b) {
  for (int c = 0; c < boardCols; ++c)
    for (int r = 0; r < boardRows; ++r)
      if (baseOn(b, {c, r}) == codeWater) return true;
  return false;
}

bool boardHasTraps(const Board& b) {
  for (int c = 0; c < boardCols; ++c)
    for (int r = 0; r < boardRows; ++r)
      if (baseOn(b, {c, r}) == codeTrapSafe || baseOn(b, {c, r}) == codeTrapDeadly) return true;
  return false;
}

std::optional<Death> checkDeath(Level& level) {
  Board& board = level.board;
  LevelRun& run = level.run;
  Cell cell = cellOf(board.playerX, board.playerY);
  int b = baseOn(board, cell), o = objectOn(board, cell);
  // On bare floor the player was walking into a beam: show it leaning in.
  int pose = run.poseRow;
  if (!run.carry.active && b == codeFloor && run.moveDir != Dir::none) pose = pushRow(run.moveDir);
  // Arriving at progress 82 kills on any of those; standing still kills only on a deadly trap, so
  // a trap that turns deadly under a standing player kills.
  bool arrivalDeath = run.stepProgress == cellSize && killsOnArrival(b, o);
  bool standingDeath = run.stepProgress == 0 && b == codeTrapDeadly;
  if (!arrivalDeath && !standingDeath) return std::nullopt;
  Death death{board.playerX, board.playerY, b, o, run.animFrame, pose};
  run.restartFade = true;
  board.playerX = -99;
  board.playerY = -99;
  return death;
}

void updateTraps(Board& board, TrapCycle& traps, double now, RuleSounds& sounds) {
  // Strict >: the cycle turns only once more than trapPeriod has passed, one phase per turn,
  // wrapping at trapPhases; each switched trap adds its own sound.
  if (!(now > traps.clock + trapPeriod)) return;
  if (++traps.phase >= trapPhases) traps.phase = 0;
  for (int r = 0; r < boardRows; ++r)
    for (int c = 0; c < boardCols; ++c) {
      int b = baseOn(board, {c, r});
      if (traps.phase == trapDeadlyPhase && b == codeTrapSafe) {
        setBaseOn(board, {c, r}, codeTrapDeadly);
        sounds.add(sfxTrapOn, 0.4f, 0.0f, 1.0f);
      } else if (traps.phase == trapSafePhase && b == codeTrapDeadly) {
        setBaseOn(board, {c, r}, codeTrapSafe);
        sounds.add(sfxTrapOff, 0.3f, 0.0f, 0.5f);
      }
    }
  traps.clock = now;
}

bool animateWater(Animation& water, double now) {
  if (!(now > water.clock + waterPeriod)) return false;
  water.phase += 1.0f;
  // Phases run 0..9, so waterFrame shows 0-2 as frame 0, 3-4 as 1, 5-6 as 2 and 7-9 as 3.
  if (water.phase > 9.0f) water.phase = 0.0f;
  water.clock = now;
  return true;
}

int waterFrameNow(const Board& b, float waterPhase) {
  return boardHasWater(b) ? waterFrame(static_cast<int>(waterPhase)) : 0; }
