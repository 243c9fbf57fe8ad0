#include "solve/stuck.h"

#include "board/rules.h"
#include "solve/solve.h"

namespace {

enum class Finish { exists, none, unknown };

// The searches share one budget, so that a long history costs no more than
// one big level.
class Check {
 public:
  Check(const StuckAsk& ask, const std::atomic<bool>& cancel) : ask_(ask), cancel_(cancel) {}

  Finish from(const HeldPosition& at) {
    if (positions_ >= ask_.maxPositions || cancel_.load()) return Finish::unknown;
    SolveAnswer a = solveFrom({at.level, at.now, ask_.clockGrain, ask_.maxPositions - positions_}, cancel_);
    positions_ += a.positions;
    if (a.verdict == SolveVerdict::way) return Finish::exists;
    return a.verdict == SolveVerdict::noWay ? Finish::none : Finish::unknown;
  }

  size_t positions() const { return positions_; }

 private:
  const StuckAsk& ask_;
  const std::atomic<bool>& cancel_;
  size_t positions_ = 0;
};

// Every position nearer than the one named has been proven lost too, so the
// count stays right as the player walks on or takes steps back.
StuckAnswer stepsBackFrom(const StuckAsk& ask, Check& check) {
  for (size_t k = 0; k < ask.history.size(); ++k) {
    Finish f = check.from(ask.history[k]);
    if (f == Finish::unknown) return {};
    if (f == Finish::exists) return {StuckVerdict::stepsBack, int(k) + 1, 0};
  }
  return {StuckVerdict::restart, 0, 0};
}

}  // namespace

StuckAnswer checkStuck(const StuckAsk& ask, const std::atomic<bool>& cancel) {
  // The trap levels are searched with their waits cut to the trap cycle's
  // changes and their times rounded: a way found is a way, but none found
  // proves nothing.
  if (boardHasTraps(ask.current.level.board)) return {};
  Check check(ask, cancel);
  StuckAnswer answer;
  switch (check.from(ask.current)) {
    case Finish::exists: answer.verdict = StuckVerdict::canBeWon; break;
    case Finish::unknown: break;
    case Finish::none: answer = stepsBackFrom(ask, check); break;
  }
  answer.positions = check.positions();
  return answer;
}
