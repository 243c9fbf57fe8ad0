#include "solve/solve.h"

#include <algorithm>

#include "board/rules.h"
#include "solve/search.h"

int mugsOfLevel(const Level& level) {
  int mugs = level.run.attemptMugs;
  for (int c = 0; c < boardCols; ++c)
    for (int r = 0; r < boardRows; ++r) mugs += level.board.baseLayer[cellIndex(c, r)] == codeMug;
  return mugs;
}

// A door still sliding open is only a picture; its cell is open. A level
// without a start parks the player off the board.
bool searchable(const Level& level) {
  const LevelRun& run = level.run;
  Cell player = cellOf(level.board.playerX, level.board.playerY);
  bool onBoard = player.col >= 0 && player.col < boardCols && player.row >= 0 && player.row < boardRows;
  return onBoard && run.stepProgress == 0 && !run.carry.active && !run.slide.active && !run.restartFade &&
         !levelEnding(level.board) && !jumpDue(level.board, run.stepProgress);
}

namespace {

SearchStart startOf(const SolveAsk& ask) {
  const Level& level = ask.level;
  SearchStart start;
  start.cells.board = level.board;
  clearBeamMarks(start.cells.board);
  start.cells.player = cellOf(level.board.playerX, level.board.playerY);
  if (level.run.door.present) {
    start.cells.door = {level.run.door.col, level.run.door.row};
    start.cells.doorKind = level.run.door.kind;
  }
  start.mugs = level.run.attemptMugs;
  start.mugsToTake = mugsOfLevel(level);
  start.shortestOnly = true;
  if (boardHasTraps(level.board)) {
    start.frames.emplace(level, ask.now, ask.clockGrain);
    start.trapPhase = start.frames->trapPhase();
    // A time before the cycle's last change, or long after it, is not one the game reaches at rest.
    start.msSinceTrapChange = std::clamp(start.frames->msSinceTrapChange(), 0, int(trapPeriod * 1000));
  }
  return start;
}

// The way played on the copy itself, frame by frame as the game would: a
// finish the search's model found that the game does not reach is no way.
// Asked to stop, it stops within a move.
bool confirmed(const SolveAsk& ask, const std::string& moves, int mugsToTake, const std::atomic<bool>& cancel) {
  GameFrames frames(ask.level, ask.now, ask.clockGrain);
  for (size_t i = 0; i < moves.size(); ++i) {
    if (cancel.load(std::memory_order_relaxed)) return false;
    GameFrames::Result r = frames.play(moves[i]);
    if (r == GameFrames::Result::finished) return i + 1 == moves.size() && frames.position().mugs == mugsToTake;
    if (r != GameFrames::Result::ok) return false;
  }
  return false;
}

}  // namespace

SolveAnswer solveFrom(SolveAsk ask, const std::atomic<bool>& cancel) {
  SolveAnswer answer;
  if (!searchable(ask.level)) return answer;
  SearchStart start = startOf(ask);
  SolveReport report = searchLevel(start, ask.maxPositions, &cancel);
  answer.positions = report.states;
  if (report.shortest.found) {
    if (!confirmed(ask, report.shortest.moves, start.mugsToTake, cancel)) {
      if (cancel.load()) answer.verdict = SolveVerdict::cancelled;
      return answer;
    }
    answer.verdict = SolveVerdict::way;
    answer.moves = report.shortest.moves;
    answer.steps = report.shortest.steps;
  } else if (report.cancelled) {
    answer.verdict = SolveVerdict::cancelled;
  } else if (report.complete) {
    answer.verdict = SolveVerdict::noWay;
  } else {
    answer.verdict = report.states ? SolveVerdict::budgetSpent : SolveVerdict::unsupported;
  }
  return answer;
}
