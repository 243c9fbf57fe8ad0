// A level text's proof played on a copy of its level through the game's own
// frames, as a patient player would press it.
#pragma once

#include "board/level_text.h"

struct ProofCheck {
  enum class Verdict {
    proven,      // the door reached with every mug, on the last move
    noProof,     // the text has no moves
    noStep,      // move `move` starts no step
    died,        // the keeper dies on move `move`
    jumpLoop,    // jump pads throw the keeper round for ever on move `move`
    endedEarly,  // the door is reached on move `move`, before the moves end
    noDoor,      // the moves end before the door
    missedMugs,  // the door is reached with `mugs` of `mugsToTake`
  };
  Verdict verdict = Verdict::noProof;
  int move = 0;        // from 1, where a move is meant
  int steps = 0;       // the proof's arrow presses
  int mugs = 0;        // mugs taken when the walk ended
  int mugsToTake = 0;  // mugs on the board at the start
  // What the result screen scores the board the walk finished on; of a
  // proven proof, the points an own level's star asks for.
  int points = 0;
  bool proven() const { return verdict == Verdict::proven; }
  std::string what() const;  // English
};

// The clock's grain is the game's (platform's gameClockGrain), which the
// walk's timing depends on.
ProofCheck checkProof(const LevelText& level, double clockGrain);
