/*
 * Searches a level breadth first over positions at rest, storing each position once as a compact
 * byte key, and keeps the first finish with every mug, the first reaching the star points and the
 * best scoring one. Levels without traps step positions through applyMove; trap levels place each
 * stored position in a GameFrames, play the move through the game's frames, and add a wait move
 * and the trap cycle to the key. A finish is not stored: its path is rebuilt from parent links and
 * replayed through playMoves, which also checks a move string on its own.
 */
#include "solve/search.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Fills the key slot of a slider no longer on the board, so every key keeps one length.
constexpr uint8_t goneSlider = 255;
// Positions of a trap level that differ only by a few milliseconds in the
// trap cycle count as one: a solution must not hang on a frame anyway.
constexpr int timeQuantumMs = 50;

// Counts what a finish scores: the board as the result screen sees it, with
// the beam marks rebuilt at rest.
void scoreFinish(const Position& end, Solution& s) {
  Board marked = end.board;
  clearBeamMarks(marked);
  markBeams(marked);
  s.mugs = end.mugs;
  s.freeCells = freeCells(marked);
  s.points = pointsTarget(marked, end.mugs);
}

void countMove(char move, bool pushed, Solution& s) {
  s.moves += move;
  if (move == waitMove) {
    ++s.waits;
  } else {
    ++s.steps;
    if (pushed) ++s.pushes;
  }
}

// A position as the search stores it: the player's cell, one bit for each
// cell whose base may change (collectibles, water, cages, the door), the
// cells of the boxes and of the sliders, and in trap levels the trap cycle.
class Search {
 public:
  explicit Search(const SearchStart& start)
      : from_(start), start_(start.cells), timed_(start.frames.has_value()) {
    template_ = start_.board;
    int boxes = 0;
    for (int i = 0; i < layerSize; ++i) {
      int base = template_.baseLayer[i], thing = template_.objectLayer[i];
      if (isBox(thing)) ++boxes;
      if (thing == objSlider) ++sliders_;
      // The template keeps bases but no things; boxes and sliders come back from each key.
      if (isThing(thing)) template_.objectLayer[i] = objNone;
      bool door = i == cellIndex(start_.door.col, start_.door.row) && isClosedDoor(base);
      // Each of these cells gets one key bit, set when its base differs from the template's.
      if (isCollectible(base) || base == codeWater || base == codeCage || door) dynamic_.push_back(i);
    }
    boxes_ = boxes;
    emitters_ = hasEmitters(template_);
    if (timed_) frames_ = start.frames;
    // Key layout: byte 0 the player's cell, bytes 1 to 8 the change bits, then one byte per box
    // and per slider, and in trap levels the phase and the time. With 3 boxes and 1 slider in a
    // trap level that is 1 + 8 + 3 + 1 + 2 = 15 bytes.
    keyLength_ = 1 + 8 + boxes_ + sliders_ + (timed_ ? 2 : 0);
  }

  bool tooManyCells() const { return dynamic_.size() > 64; }

  SolveReport run(size_t maxStates, const std::atomic<bool>* cancel) {
    SolveReport report;
    report.timed = timed_;
    Position start = startPosition(start_);
    start.mugs = from_.mugs;
    int startMs = timed_ ? from_.msSinceTrapChange : 0;
    std::vector<uint8_t> key = keyOf(start, timed_ ? from_.trapPhase : 0, startMs);
    insert(key.data(), UINT32_MAX, '?', startMs);
    const std::string moves = timed_ ? "RLUD." : "RLUD";
    size_t next = 0;
    // States are expanded in the order they were stored, so arena_ doubles as the queue and the
    // first finish with all mugs has the fewest moves the search can find. The loop ends when the
    // queue runs dry, the state cap is reached, or a shortest-only search has its solution.
    for (; next < count_ && count_ < maxStates && !(from_.shortestOnly && shortestFrom_ != UINT32_MAX); ++next) {
      if (cancelled(cancel, next)) {
        report.cancelled = true;
        break;
      }
      // A trap level's state is expanded from the exact time it was first reached, not from its
      // quantized key time.
      int phase = 0, ms = timed_ ? exactMs_[next] : 0;
      Position here = positionOf(&arena_[next * keyLength_], phase);
      for (char move : moves) {
        Position after = here;
        int afterPhase = phase, afterMs = ms;
        int outcome = apply(after, move, afterPhase, afterMs);
        if (outcome == ignored) continue;
        if (outcome == finishedMove) {
          noteFinish(after, static_cast<uint32_t>(next), move, report);
          continue;
        }
        key = keyOf(after, afterPhase, afterMs);
        insert(key.data(), static_cast<uint32_t>(next), move, afterMs);
      }
    }
    // Stopping at the state cap or at a shortest solution leaves states unexpanded, so the report
    // is not complete.
    report.complete = !report.cancelled && next >= count_;
    report.states = count_;
    if (bestFrom_ != UINT32_MAX) report.best = replay(pathTo(bestFrom_) + bestMove_);
    if (shortestFrom_ != UINT32_MAX) report.shortest = replay(pathTo(shortestFrom_) + shortestMove_);
    if (starFrom_ != UINT32_MAX) report.star = replay(pathTo(starFrom_) + starMove_);
    return report;
  }

 private:
  enum { ignored, movedOn, finishedMove };

  // Asked now and then: the flag is shared with another thread. A trap
  // level's position plays its moves through many game frames, so it is
  // asked at each: a cancel is seen within a few milliseconds.
  bool cancelled(const std::atomic<bool>* cancel, size_t next) const {
    return cancel && (timed_ || next % 256 == 0) && cancel->load(std::memory_order_relaxed);
  }

  int apply(Position& p, char move, int& phase, int& ms) {
    if (!timed_) {
      // Without traps a wait changes nothing, and blocked, deadly or looping moves are dropped as
      // dead ends.
      if (move == waitMove) return ignored;
      MoveReport r = applyMove(p, dirOfMove(move));
      if (r.outcome == Outcome::finished) return finishedMove;
      return r.outcome == Outcome::moved ? movedOn : ignored;
    }
    // The one GameFrames is placed anew at the stored position before every move, and the result
    // is read back into p, phase and ms.
    frames_->placeAt(p, phase, ms);
    GameFrames::Result r = frames_->play(move);
    p = frames_->position();
    phase = frames_->trapPhase();
    ms = frames_->msSinceTrapChange();
    if (r == GameFrames::Result::finished) return finishedMove;
    return r == GameFrames::Result::ok ? movedOn : ignored;
  }

  void noteFinish(const Position& end, uint32_t from, char move, SolveReport& report) {
    Solution s;
    scoreFinish(end, s);
    if (s.mugs > report.mostMugs) report.mostMugs = s.mugs;
    // A finish short of mugs is never a solution; it only raises the best points seen without all
    // mugs.
    if (s.mugs < from_.mugsToTake) {
      if (s.points > report.bestPointsShort) report.bestPointsShort = s.points;
      return;
    }
    // shortest and star keep their first finish, which in breadth-first order has the fewest
    // moves; best changes only on strictly more points, so the earliest of equal scores stays.
    if (shortestFrom_ == UINT32_MAX) shortestFrom_ = from, shortestMove_ = move;
    if (starFrom_ == UINT32_MAX && s.points >= from_.starPoints) starFrom_ = from, starMove_ = move;
    if (s.points > bestPoints_) bestPoints_ = s.points, bestFrom_ = from, bestMove_ = move;
  }

  std::vector<uint8_t> keyOf(const Position& p, int phase, int ms) const {
    std::vector<uint8_t> key(keyLength_, 0);
    key[0] = static_cast<uint8_t>(cellIndex(p.player.col, p.player.row));
    uint64_t bits = 0;
    for (size_t k = 0; k < dynamic_.size(); ++k)
      if (p.board.baseLayer[dynamic_[k]] != template_.baseLayer[dynamic_[k]]) bits |= uint64_t{1} << k;
    std::memcpy(&key[1], &bits, 8);
    int box = 9, slider = 9 + boxes_;
    for (int i = 0; i < layerSize; ++i) {
      int thing = p.board.objectLayer[i];
      // Boxes and sliders are written in cell order, so the same layout gives the same key
      // whatever order things moved in.
      if (isBox(thing)) key[box++] = static_cast<uint8_t>(i);
      if (thing == objSlider) key[slider++] = static_cast<uint8_t>(i);
    }
    while (slider < 9 + boxes_ + sliders_) key[slider++] = goneSlider;
    if (timed_) {
      key[keyLength_ - 2] = static_cast<uint8_t>(phase);
      // Time is kept in 50 ms steps capped at 255: 130 ms gives 2, and anything from 12750 ms on
      // gives 255.
      key[keyLength_ - 1] = static_cast<uint8_t>(std::min(ms / timeQuantumMs, 255));
    }
    return key;
  }

  Position positionOf(const uint8_t* key, int& phase) const {
    Position p;
    p.board = template_;
    p.door = start_.door;
    p.doorKind = start_.doorKind;
    p.mugs = from_.mugs;
    p.emitters = emitters_;
    // Splits key[0] by layerRows into column (quotient) and row (remainder).
    p.player = {key[0] / layerRows, key[0] % layerRows};
    uint64_t bits;
    std::memcpy(&bits, key + 1, 8);
    for (size_t k = 0; k < dynamic_.size(); ++k) {
      int& base = p.board.baseLayer[dynamic_[k]];
      if (!(bits >> k & 1)) continue;
      if (base == codeMug) ++p.mugs;
      // A set bit turns water into filled water, a closed door 40 codes lower (47 into 7), and
      // anything else into floor; each set mug bit adds one to the mugs carried in from the start.
      base = base == codeWater ? codeFilledWater : isClosedDoor(base) ? base - 40 : codeFloor;
    }
    for (int k = 0; k < boxes_; ++k) p.board.objectLayer[key[9 + k]] = objBox;
    for (int k = 0; k < sliders_; ++k)
      if (key[9 + boxes_ + k] != goneSlider) p.board.objectLayer[key[9 + boxes_ + k]] = objSlider;
    if (timed_) {
      phase = key[keyLength_ - 2];
      for (int i = 0; i < layerSize; ++i)
        if (isTrap(p.board.baseLayer[i])) p.board.baseLayer[i] = trapCodeInPhase(phase);
    }
    if (emitters_) markBeams(p.board);
    return p;
  }

  static uint64_t hashOf(const uint8_t* key, int length) {
    uint64_t h = 1469598103934665603ULL;
    for (int i = 0; i < length; ++i) h = (h ^ key[i]) * 1099511628211ULL;
    // FNV-1a over the key bytes; the final shift folds high bits into the low ones the slot mask
    // keeps.
    return h ^ (h >> 29);
  }

  void grow() {
    std::vector<uint32_t> old;
    old.swap(table_);
    table_.assign(old.empty() ? 1 << 16 : old.size() * 2, UINT32_MAX);
    for (uint32_t index : old)
      if (index != UINT32_MAX) place(index);
  }

  void place(uint32_t index) {
    size_t mask = table_.size() - 1, slot = hashOf(&arena_[index * keyLength_], keyLength_) & mask;
    while (table_[slot] != UINT32_MAX) slot = (slot + 1) & mask;
    table_[slot] = index;
  }

  void insert(const uint8_t* key, uint32_t parent, char move, int ms) {
    // Growing at half full keeps an empty slot to end every probe; the first insert grows the
    // empty table to 65536 slots, and doubling keeps the size a power of two for the mask.
    if (count_ * 2 >= table_.size()) grow();
    size_t mask = table_.size() - 1, slot = hashOf(key, keyLength_) & mask;
    while (table_[slot] != UINT32_MAX) {
      // A key already stored is dropped, keeping the first parent, move and time found for it.
      if (std::memcmp(&arena_[table_[slot] * size_t(keyLength_)], key, keyLength_) == 0) return;
      slot = (slot + 1) & mask;
    }
    arena_.insert(arena_.end(), key, key + keyLength_);
    parent_.push_back(parent);
    move_.push_back(move);
    if (timed_) exactMs_.push_back(static_cast<uint16_t>(ms));
    table_[slot] = static_cast<uint32_t>(count_++);
  }

  std::string pathTo(uint32_t index) const {
    std::string path;
    for (; parent_[index] != UINT32_MAX; index = parent_[index]) path += move_[index];
    return std::string(path.rbegin(), path.rend());
  }

  Solution replay(const std::string& moves) const {
    // The path is replayed from the start so the Solution carries its counts of steps, waits and
    // pushes.
    Solution s = playMoves(from_, moves).summary;
    s.found = true;
    return s;
  }

  const SearchStart& from_;
  LevelStart start_;
  std::optional<GameFrames> frames_;  // trap levels: the game's own frames expand positions
  bool timed_, emitters_ = false;
  Board template_;  // the start without things, for positions to be rebuilt on
  std::vector<int> dynamic_;
  int boxes_ = 0, sliders_ = 0, keyLength_ = 0;
  std::vector<uint8_t> arena_;
  std::vector<uint32_t> table_, parent_;
  std::vector<char> move_;
  std::vector<uint16_t> exactMs_;  // trap levels: the time each position was first reached at
  size_t count_ = 0;
  uint32_t shortestFrom_ = UINT32_MAX, bestFrom_ = UINT32_MAX, starFrom_ = UINT32_MAX;
  char shortestMove_ = 0, bestMove_ = 0, starMove_ = 0;
  int bestPoints_ = -1;
};

}  // namespace

SolveReport searchLevel(const SearchStart& start, size_t maxStates, const std::atomic<bool>* cancel) {
  Search search(start);
  // More than 64 changeable cells would not fit the change bits, so such a level gets an empty
  // report.
  if (search.tooManyCells()) return {};
  return search.run(maxStates, cancel);
}

PlayResult playMoves(const SearchStart& start, const std::string& moves) {
  PlayResult result;
  Position p = startPosition(start.cells);
  p.mugs = start.mugs;
  bool timed = start.frames.has_value();
  std::optional<GameFrames> frames = start.frames;
  for (size_t i = 0; i < moves.size(); ++i) {
    char move = moves[i];
    bool pushed = false, done = false;
    std::string fault;
    if (timed) {
      GameFrames::Result r = frames->play(move);
      pushed = frames->pushed();
      p = frames->position();
      done = r == GameFrames::Result::finished;
      if (r == GameFrames::Result::noStep) fault = "no step starts";
      if (r == GameFrames::Result::died) fault = "the player dies";
      if (r == GameFrames::Result::jumpLoop) fault = "jump pads throw the player round for ever";
    } else if (move == waitMove) {
      fault = "a wait in a level without traps";
    } else {
      MoveReport r = applyMove(p, dirOfMove(move));
      pushed = r.pushed;
      done = r.outcome == Outcome::finished;
      if (r.outcome == Outcome::blocked) fault = "no step starts";
      if (r.outcome == Outcome::died) fault = "the player dies";
      if (r.outcome == Outcome::jumpLoop) fault = "jump pads throw the player round for ever";
    }
    if (!fault.empty()) {
      result.fault = "move " + std::to_string(i + 1) + " (" + move + "): " + fault;
      return result;
    }
    // Counted before the finish check, so the finishing move is part of the summary.
    countMove(move, pushed, result.summary);
    if (done) {
      // Finishing before the last move is reported as a fault yet still scored as a finish.
      if (i + 1 < moves.size()) result.fault = "the level ends at move " + std::to_string(i + 1);
      result.finished = true;
      scoreFinish(p, result.summary);
      result.summary.found = true;
      return result;
    }
  }
  result.fault = "the moves end before the exit door";
  return result;
}
