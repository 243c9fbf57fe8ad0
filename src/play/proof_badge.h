// The editor's live proof: after each edit, once the author has paused, a
// search on a copy of the board beside the game, with the game's own rules;
// a way it finds is replayed through the game's frames before it counts.
// The frame only polls it.
#pragma once

#include <cstddef>
#include <string>

#include "board/level_text.h"
#include "play/background.h"

// A few seconds of search on this machine even for a wide board; the
// shipped levels all come out far below it.
inline constexpr size_t badgeSearchBudget = 400'000;
// The pause after an edit before a search starts, in seconds of game time:
// a drag places many cells, and each would cancel the search before.
inline constexpr double badgeDebounce = 0.25;

struct BadgeAnswer {
  enum class State {
    searching,    // a search is due or running
    proven,       // a way with every mug, replayed through the game's frames
    budgetSpent,  // no way within the search's budget
    cannotFinish, // every position searched, or the board has problems
  };
  enum class Reason {
    none,
    problems,     // the board cannot be played as it stands
    keyWalledIn,  // no way leads to the exit key, whatever is moved
    mugWalledIn,  // nor to one of the mugs
    doorWalledIn, // nor to the door
  };
  State state = State::searching;
  Reason reason = Reason::none;
  int steps = 0;
  std::string moves;  // the proven way
};

// Walls alone keep the keeper from the key, a mug or the door: the search
// needs not say why, this does. Boxes, pits and water are taken as passable.
BadgeAnswer::Reason walledInReason(const LevelCodes& codes);

// The search as the badge runs it: on any thread, stopped by cancel.
BadgeAnswer proveLevel(const LevelText& level, size_t budget, const std::atomic<bool>& cancel);

class ProofBadge {
 public:
  // The board changed at game time now: the answer before no longer holds.
  void edited(const LevelText& level, double now);
  // Each frame: starts the search when its pause is over, takes its answer.
  void poll(double now);
  const BadgeAnswer& answer() const { return answer_; }
  // The number of the search the answer is from, which each edit moves on.
  int searchNumber() const { return number_; }
  void stop() { search_.stop(); }

 private:
  LevelText level_;
  double due_ = -1;  // when the next search starts; negative when none waits
  int number_ = 0;
  BadgeAnswer answer_;
  Background<BadgeAnswer> search_;
};
