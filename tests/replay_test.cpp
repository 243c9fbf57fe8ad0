// Plays every shipped level's stored solution through the main loop's own
// frames, headless, with the driven clock: the level must end through its
// door with every mug and no death.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/level_run.h"
#include "board/moves.h"
#include "level_source.h"
#include "data/progress.h"
#include "platform/platform.h"
#include "play/game.h"
#include "play/main_loop.h"
#include "play/solution_walk.h"
#include "play/undo.h"
#include "screens/screens.h"
#include "support/state_digest.h"
#include "support/test_env.h"

namespace {

constexpr int maxEndFrames = 400;  // the level-end fade counts 81 frames

int mugsOnBoard(const LevelSource& level) {
  int n = 0;
  for (const auto& row : level.codes)
    for (int v : row) n += v == codeMug;
  return n;
}

bool inLevelEndFade() {
  return isOpenDoor(baseAt(cellOf(board.playerX, board.playerY))) || board.playerX <= 19 || board.playerY <= 19;
}

class Replay {
 public:
  Replay(int level, const std::string& moves) {
    game.currentLevel = level;
    game.levelLoaded = false;
    initLevelRun(run_);
    startWalk(walk_, moves, run_);
  }

  // Loaded by a frame of its own, so that the first step starts from the
  // level at rest rather than in the frame that loads it.
  void load() { runFrame(run_); }

  // After every step, once the board is at rest, that step is taken back
  // (which must give back the state it began from) and walked again (which
  // must lead to the same state as the first time).
  void takeEachStepBack() {
    takeBack_ = true;
    before_.assign(walk_.moves.size(), "");
    after_.assign(walk_.moves.size(), "");
  }
  int stepsTakenBack() const { return stepsTakenBack_; }
  std::string digest() const { return stateDigest(run_); }

  // The frame in which the result screen ran has passed: the level asked to
  // be loaded again with the level-end fade past its end.
  bool finished() const { return !game.levelLoaded && run_.fadeCounter > 80 && !run_.restartFade; }
  bool died() const { return died_; }
  int mugs() const { return mugs_; }
  long frames() const { return frames_; }

  // One frame of the main loop with the walk's key held. Enter is held
  // through the level-end fade so that the result screen leaves on its
  // first frame.
  void frame() {
    size_t move = walk_.next;
    int key = walkKey(walk_, run_);
    if (takeBack_ && walk_.next > move) key = afterMove(move, key);
    bool starting = takeBack_ && walk_.state == WalkState::pressing && run_.stepProgress == 0;
    std::string beforeFrame = starting ? stateDigest(run_) : "";
    for (int arrow : {ALLEGRO_KEY_LEFT, ALLEGRO_KEY_RIGHT, ALLEGRO_KEY_UP, ALLEGRO_KEY_DOWN}) I_SetKey(arrow, arrow == key);
    I_SetKey(ALLEGRO_KEY_ENTER, inLevelEndFade());
    runFrame(run_);
    if (starting && run_.stepProgress > 0) before_[walk_.next] = beforeFrame;
    ++frames_;
    died_ = died_ || run_.restartFade;
    if (run_.attemptMugs > mugs_) mugs_ = run_.attemptMugs;
  }

  // Every move walked, up to the frame in which the level ends.
  ::testing::AssertionResult walk() {
    while (!walkOver(walk_) && !finished() && !died_) frame();
    std::string where = "move " + std::to_string(walk_.next) + " '" + walk_.moves.substr(walk_.next, 1) + "'";
    if (walk_.state == WalkState::stuck) return ::testing::AssertionFailure() << where << ": " << walk_.fault;
    if (died_) return ::testing::AssertionFailure() << where << ": the player died";
    if (finished() && walk_.next + 1 < walk_.moves.size())
      return ::testing::AssertionFailure() << "the level ended before move " << walk_.next + 1;
    return ::testing::AssertionSuccess();
  }

  ::testing::AssertionResult finish() {
    for (int n = 0; !finished(); ++n) {
      if (n == maxEndFrames || died_)
        return ::testing::AssertionFailure() << "the level does not end (player at " << board.playerX << ", "
                                             << board.playerY << ", fade " << run_.fadeCounter << ")";
      frame();
    }
    return ::testing::AssertionSuccess();
  }

 private:
  // The walk has just finished move `move` and holds the next move's key.
  int afterMove(size_t move, int key) {
    if (dirOfMove(walk_.moves[move]) == Dir::none || levelEnding()) return key;
    if (!after_[move].empty()) {
      EXPECT_EQ(stateDigest(run_), after_[move]) << "move " << move << " walked again";
      return key;
    }
    after_[move] = stateDigest(run_);
    EXPECT_TRUE(takeBackStep(run_)) << "move " << move;
    ++stepsTakenBack_;
    EXPECT_EQ(stateDigest(run_), before_[move]) << "move " << move << " taken back";
    walk_.next = move;
    walk_.state = WalkState::pressing;
    walk_.frames = 0;
    return walkKey(walk_, run_);
  }

  LevelRun run_{};
  SolutionWalk walk_;
  bool takeBack_ = false;
  std::vector<std::string> before_, after_;  // by move: the state it began from and led to
  int stepsTakenBack_ = 0;
  int mugs_ = 0;
  bool died_ = false;
  long frames_ = 0;
};

class ShippedLevel : public ::testing::TestWithParam<int> {};

// Shipped level n and its stored solution as moves (none yet: empty).
::testing::AssertionResult readShippedLevel(int n, LevelSource& level, std::string& moves) {
  char path[64];
  std::snprintf(path, sizeof path, "/levels/%02d.txt", n);
  std::string error;
  if (!readLevelSource(std::string(MUGCELLAR_SOURCE_DIR) + path, level, error))
    return ::testing::AssertionFailure() << error;
  if (!parseMoves(level.solution, moves, error)) return ::testing::AssertionFailure() << "level " << n << ": " << error;
  return ::testing::AssertionSuccess();
}

TEST_P(ShippedLevel, SolutionEndsThroughTheDoorWithEveryMug) {
  const int n = GetParam();
  LevelSource level;
  std::string moves;
  ASSERT_TRUE(readShippedLevel(n, level, moves));
  if (moves.empty()) GTEST_SKIP() << "level " << n << " has no stored solution yet";

  auto started = std::chrono::steady_clock::now();
  ScratchMedia media;
  startGame();
  platform.drawing = false;
  Replay replay(n, moves);
  ::testing::AssertionResult walked = replay.walk();
  EXPECT_TRUE(walked) << "level " << n;
  if (walked) {
    EXPECT_TRUE(replay.finish()) << "level " << n;
  }
  EXPECT_FALSE(replay.died()) << "level " << n;
  if (replay.finished()) {
    int mugs = mugsOnBoard(level);
    // cellOf never reaches column 0 or row 0; the cell the player stands in
    // at rest is its centre cell.
    EXPECT_TRUE(isOpenDoor(baseAt(centreCellOf(board.playerX, board.playerY)))) << "level " << n << " ends off its door";
    EXPECT_EQ(replay.mugs(), mugs) << "level " << n;
    EXPECT_EQ(progress.bestMugs[n], mugs) << "level " << n << ": the result screen's record";
    EXPECT_GE(pointsTarget(mugs), starThreshold[n]) << "level " << n << ": the star is not won";
  }
  stopGame();
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
  std::printf("level %02d: %ld frames, %lld ms\n", n, replay.frames(), static_cast<long long>(ms.count()));
}

// The walk with every step taken back and walked again ends as the plain
// walk does. The driven clock moves in exact grains, so that a timed rule
// decides alike whenever the same span has passed.
TEST_P(ShippedLevel, EveryStepTakenBackAndWalkedAgainEndsAsThePlainWalk) {
  const int n = GetParam();
  LevelSource level;
  std::string moves;
  ASSERT_TRUE(readShippedLevel(n, level, moves));
  if (moves.empty()) GTEST_SKIP() << "level " << n << " has no stored solution yet";

  std::string ends[2];
  int best[2] = {-1, -1}, stars[2] = {-1, -1}, takenBack = 0;
  for (int k = 0; k < 2; ++k) {
    ScratchMedia media;
    startGame();
    platform.drawing = false;
    platform.clockGrain = 1.0 / (1 << 20);
    Replay replay(n, moves);
    replay.load();
    if (k == 1) replay.takeEachStepBack();
    ::testing::AssertionResult walked = replay.walk();
    EXPECT_TRUE(walked) << "level " << n << (k ? " taking steps back" : "");
    if (walked) {
      EXPECT_TRUE(replay.finish()) << "level " << n;
    }
    ends[k] = replay.digest();
    best[k] = progress.bestMugs[n];
    stars[k] = progress.starTaken[n];
    if (k == 1) takenBack = replay.stepsTakenBack();
    stopGame();
  }
  EXPECT_EQ(ends[1], ends[0]) << "level " << n;
  EXPECT_EQ(best[1], best[0]) << "level " << n;
  EXPECT_EQ(stars[1], stars[0]) << "level " << n;
  EXPECT_GT(takenBack, 0) << "level " << n;
}

std::string levelName(const ::testing::TestParamInfo<int>& param) {
  char name[16];
  std::snprintf(name, sizeof name, "level%02d", param.param);
  return name;
}

INSTANTIATE_TEST_SUITE_P(replay, ShippedLevel, ::testing::Range(1, 51), levelName);

}  // namespace
