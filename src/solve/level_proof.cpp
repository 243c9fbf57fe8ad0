/*
 * Plays a level text's proof move by move through a GameFrames of its own, and turns the first
 * result that is not ok, or the end of the moves, into a ProofCheck verdict; what() puts that
 * verdict into English.
 */
#include "solve/level_proof.h"

#include "board/rules.h"
#include "board/scoring.h"
#include "solve/game_frames.h"

std::string ProofCheck::what() const {
  std::string at = "move " + std::to_string(move);
  switch (verdict) {
    case Verdict::proven: return "proven in " + std::to_string(steps) + " steps";
    case Verdict::noProof: return "there is no proof";
    case Verdict::noStep: return at + " starts no step";
    case Verdict::died: return "the keeper dies on " + at;
    case Verdict::jumpLoop: return "jump pads throw the keeper round for ever on " + at;
    case Verdict::endedEarly: return "the level ends on " + at + ", before the moves do";
    case Verdict::noDoor: return "the moves end before the exit door";
    case Verdict::missedMugs:
      return "the door is reached with " + std::to_string(mugs) + " of " + std::to_string(mugsToTake) + " mugs";
  }
  return "";
}

namespace {

// As the result screen scores it: beams marked anew on the board at rest.
int pointsOfFinish(const Position& end) {
  // Marks are cleared and laid again on a copy, so the score sees beams as they lie on the final
  // board, not the marks the frames left.
  Board marked = end.board;
  clearBeamMarks(marked);
  markBeams(marked);
  return pointsTarget(marked, end.mugs);
}

ProofCheck::Verdict verdictOf(GameFrames::Result r) {
  switch (r) {
    case GameFrames::Result::noStep: return ProofCheck::Verdict::noStep;
    case GameFrames::Result::died: return ProofCheck::Verdict::died;
    case GameFrames::Result::jumpLoop: return ProofCheck::Verdict::jumpLoop;
    default: return ProofCheck::Verdict::noDoor;
  }
}

}  // namespace

ProofCheck checkProof(const LevelText& level, double clockGrain) {
  ProofCheck check;
  for (const auto& row : level.codes)
    for (int code : row) check.mugsToTake += code == codeMug;
  // Waits are moves but not steps: four moves with one wait count 3 steps.
  for (char move : level.proof) check.steps += move != waitMove;
  // An empty proof keeps the verdict noProof, with the mug and step counts already filled in.
  if (level.proof.empty()) return check;
  GameFrames frames(recordOfLevelText(level), clockGrain);
  for (size_t i = 0; i < level.proof.size(); ++i) {
    GameFrames::Result r = frames.play(level.proof[i]);
    // move and mugs are set before any verdict, so a failing verdict names the move it failed on
    // and the mugs taken by then.
    check.move = static_cast<int>(i + 1);
    check.mugs = frames.position().mugs;
    if (r == GameFrames::Result::ok) continue;
    if (r != GameFrames::Result::finished) {
      check.verdict = verdictOf(r);
      return check;
    }
    check.points = pointsOfFinish(frames.position());
    // Reaching the door decides at once: moves left over make it endedEarly even when every mug
    // was taken.
    if (i + 1 < level.proof.size()) check.verdict = ProofCheck::Verdict::endedEarly;
    else if (check.mugs < check.mugsToTake) check.verdict = ProofCheck::Verdict::missedMugs;
    else check.verdict = ProofCheck::Verdict::proven;
    return check;
  }
  check.verdict = ProofCheck::Verdict::noDoor;
  return check;
}
