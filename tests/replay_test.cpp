// Plays every shipped level's stored solution through the main loop's own
// frames, headless, with the driven clock: the level must end through its
// door with every mug and no death.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "board/board.h"
#include "data/progress.h"
#include "level_source.h"
#include "screens/screens.h"
#include "shell/game.h"
#include "shell/level_run.h"
#include "shell/main_loop.h"
#include "shell/platform.h"
#include "shell/solution_walk.h"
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
    game.levelLoaded = 0;
    initLevelRun(run_);
    startWalk(walk_, moves, run_);
  }

  // The frame in which the result screen ran has passed: the level asked to
  // be loaded again with the level-end fade past its end.
  bool finished() const { return game.levelLoaded == 0 && run_.fadeCounter > 80 && run_.restartFade == 0; }
  bool died() const { return died_; }
  int mugs() const { return mugs_; }
  long frames() const { return frames_; }

  // One frame of the main loop with the walk's key held. Enter is held
  // through the level-end fade so that the result screen leaves on its
  // first frame.
  void frame() {
    int key = walkKey(walk_, run_);
    for (int arrow : {ALLEGRO_KEY_LEFT, ALLEGRO_KEY_RIGHT, ALLEGRO_KEY_UP, ALLEGRO_KEY_DOWN}) I_SetKey(arrow, arrow == key);
    I_SetKey(ALLEGRO_KEY_ENTER, inLevelEndFade());
    runFrame(run_);
    ++frames_;
    died_ = died_ || run_.restartFade == 1;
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
  LevelRun run_{};
  SolutionWalk walk_;
  int mugs_ = 0;
  bool died_ = false;
  long frames_ = 0;
};

class ShippedLevel : public ::testing::TestWithParam<int> {};

TEST_P(ShippedLevel, SolutionEndsThroughTheDoorWithEveryMug) {
  const int n = GetParam();
  char path[64];
  std::snprintf(path, sizeof path, "/levels/%02d.txt", n);
  LevelSource level;
  std::string error;
  ASSERT_TRUE(readLevelSource(std::string(MUGCELLAR_SOURCE_DIR) + path, level, error)) << error;
  std::string moves;
  ASSERT_TRUE(parseMoves(level.solution, moves, error)) << "level " << n << ": " << error;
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

std::string levelName(const ::testing::TestParamInfo<int>& param) {
  char name[16];
  std::snprintf(name, sizeof name, "level%02d", param.param);
  return name;
}

INSTANTIATE_TEST_SUITE_P(replay, ShippedLevel, ::testing::Range(1, 51), levelName);

}  // namespace
