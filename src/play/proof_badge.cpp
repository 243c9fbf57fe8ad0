/*
 * Decides whether an edited level can be finished. proveLevel first rejects a board with problems,
 * then floods from the keeper's start to find a key, mug or door walled off, then runs a search
 * within a budget and replays its moves through checkProof. ProofBadge debounces edits: edited
 * stops any search, keeps a copy of the level, clears the answer and sets a due time; poll starts
 * the search once that time passes and takes its answer when one is ready.
 */
#include "play/proof_badge.h"

#include <array>
#include <vector>

#include "platform/platform.h"
#include "platform/trace.h"
#include "solve/game_frames.h"
#include "solve/level_proof.h"
#include "solve/solve.h"

namespace {

using Reached = std::array<std::array<bool, boardCols>, boardRows>;

// Every cell the keeper's start leads to through anything but walls.
Reached reachedFromStart(const LevelCodes& codes) {
  // The flood starts from every start cell found and uses the vector as a stack.
  Reached reached{};
  std::vector<Cell> open;
  for (int r = 0; r < boardRows; ++r)
    for (int c = 0; c < boardCols; ++c)
      if (codes[r][c] == codePlayerStart) reached[r][c] = true, open.push_back({c, r});
  while (!open.empty()) {
    Cell at = open.back();
    open.pop_back();
    for (Dir d : {Dir::right, Dir::left, Dir::up, Dir::down}) {
      int c = at.col + dirDx(d), r = at.row + dirDy(d);
      // Cells off the board, already reached or holding a wall stop the spread.
      if (c < 0 || r < 0 || c >= boardCols || r >= boardRows || reached[r][c] || isWallCode(codes[r][c])) continue;
      reached[r][c] = true;
      open.push_back({c, r});
    }
  }
  return reached;
}

bool anyUnreached(const LevelCodes& codes, const Reached& reached, bool (*wanted)(int code)) {
  for (int r = 0; r < boardRows; ++r)
    for (int c = 0; c < boardCols; ++c)
      if (wanted(codes[r][c]) && !reached[r][c]) return true;
  return false;
}

BadgeAnswer answerOf(BadgeAnswer::State state, BadgeAnswer::Reason reason = BadgeAnswer::Reason::none) {
  BadgeAnswer a;
  a.state = state;
  a.reason = reason;
  return a;
}

}  // namespace

BadgeAnswer::Reason walledInReason(const LevelCodes& codes) {
  using Reason = BadgeAnswer::Reason;
  Reached reached = reachedFromStart(codes);
  // Checks run key, then mug, then door; the first one missed is the reason given.
  if (anyUnreached(codes, reached, [](int code) { return code == codeExitKey; })) return Reason::keyWalledIn;
  if (anyUnreached(codes, reached, [](int code) { return code == codeMug; })) return Reason::mugWalledIn;
  if (anyUnreached(codes, reached, [](int code) { return isOpenDoor(code) || isClosedDoor(code); }))
    return Reason::doorWalledIn;
  return Reason::none;
}

BadgeAnswer proveLevel(const LevelText& level, size_t budget, const std::atomic<bool>& cancel) {
  using State = BadgeAnswer::State;
  if (!checkLevelBoard(level).empty()) return answerOf(State::cannotFinish, BadgeAnswer::Reason::problems);
  BadgeAnswer::Reason walled = walledInReason(level.codes);
  if (walled != BadgeAnswer::Reason::none) return answerOf(State::cannotFinish, walled);
  GameFrames frames(recordOfLevelText(level), gameClockGrain);
  SolveAnswer found = solveFrom({frames.level(), frames.now(), gameClockGrain, budget}, cancel);
  switch (found.verdict) {
    case SolveVerdict::noWay: return answerOf(State::cannotFinish);
    case SolveVerdict::way: break;
    // Any verdict but a way or no way counts as the budget spent.
    default: return answerOf(State::budgetSpent);
  }
  LevelText proven = level;
  proven.proof = found.moves;
  // The search's cell model is not the game: only the game's frames prove.
  if (!checkProof(proven, gameClockGrain).proven()) return answerOf(State::budgetSpent);
  BadgeAnswer a = answerOf(State::proven);
  a.steps = found.steps;
  a.moves = found.moves;
  return a;
}

void ProofBadge::edited(const LevelText& level, double now) {
  search_.stop();
  level_ = level;
  // number_ counts edits and names the search in the trace.
  ++number_;
  answer_ = BadgeAnswer{};
  due_ = now + badgeDebounce;
}

void ProofBadge::poll(double now) {
  // A due_ of -1 means no search pending; an edit during the wait pushes the time back, so one
  // search starts per pause in editing.
  if (due_ >= 0 && now >= due_) {
    due_ = -1;
    // The search works on its own copy, which later edits to level_ do not touch.
    LevelText level = level_;
    search_.start([level](const std::atomic<bool>& cancel) { return proveLevel(level, badgeSearchBudget, cancel); });
    I_Trace("editor search %d", number_);
  }
  if (std::optional<BadgeAnswer> a = search_.take()) answer_ = std::move(*a);
}
