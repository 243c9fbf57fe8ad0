#include "support/replay.h"

#include <cstdio>

#include "board/board.h"
#include "board/moves.h"
#include "data/progress.h"
#include "data/step_bests.h"
#include "platform/platform.h"
#include "play/game.h"
#include "play/main_loop.h"
#include "play/undo.h"
#include "screens/screens.h"
#include "support/state_digest.h"
#include "support/test_env.h"
#include "support/test_level.h"

namespace {

constexpr int maxEndFrames = 400;        // the level-end fade counts 81 frames
constexpr long maxResultPolls = 20000;   // the longest count-up to a star takes under 5000
constexpr double slowDisplay = 0.020;    // seconds added to every frame shown on the game clock

}  // namespace

int mugsOnBoard(const LevelSource& level) {
  int n = 0;
  for (const auto& row : level.codes)
    for (int v : row) n += v == codeMug;
  return n;
}

::testing::AssertionResult readShippedLevel(int n, LevelSource& level, std::string& moves) {
  char path[64];
  std::snprintf(path, sizeof path, "/levels/%02d.txt", n);
  std::string error;
  if (!readLevelSource(std::string(MUGCELLAR_SOURCE_DIR) + path, level, error))
    return ::testing::AssertionFailure() << error;
  if (!parseMoves(level.solution, moves, error)) return ::testing::AssertionFailure() << "level " << n << ": " << error;
  return ::testing::AssertionSuccess();
}

const std::vector<int>& levelsUsingEveryRule() {
  static const std::vector<int> levels{MUGCELLAR_LEVELS_USING_EVERY_RULE};
  return levels;
}

const std::vector<int>& walkedLevels() {
#if defined(__SANITIZE_ADDRESS__)
  return levelsUsingEveryRule();
#else
  static const std::vector<int> every = [] {
    std::vector<int> all;
    for (int n = 1; n <= 50; ++n) all.push_back(n);
    return all;
  }();
  return every;
#endif
}

std::string levelName(const ::testing::TestParamInfo<int>& param) {
  char name[16];
  std::snprintf(name, sizeof name, "level%02d", param.param);
  return name;
}

Replay::Replay(int level, const std::string& moves) : level_(level) {
  game.currentLevel = level;
  game.levelLoaded = false;
  initLevelRun(run_, I_GetTime());
  startWalk(walk_, moves, played_);
}

Replay::~Replay() {
  if (waitForStar_) platform.beforeInputRead = nullptr;
}

void Replay::load() {
  I_SetKey(ALLEGRO_KEY_LSHIFT, holdIdleKey_);
  runFrame(played_);
}

void Replay::takeEachStepBack() {
  takeBack_ = true;
  before_.assign(walk_.moves.size(), "");
  after_.assign(walk_.moves.size(), "");
}

void Replay::waitForTheStar() {
  waitForStar_ = true;
  platform.beforeInputRead = [this] { pressEnterOnceTheStarLights(); };
}

// Every poll, the result screen's among them, reads the key as set here.
void Replay::pressEnterOnceTheStarLights() {
  bool resultScreen = levelEnding(board) && run_.fadeCounter > fadeLength;
  bool lit = progress.starTaken[level_] == 1 || (resultScreen && ++resultPolls_ > maxResultPolls);
  I_SetKey(ALLEGRO_KEY_ENTER, resultScreen && lit);
}

std::string Replay::digest() const { return stateDigest(run_); }

bool Replay::finished() const { return !game.levelLoaded && run_.fadeCounter > fadeLength && !run_.restartFade; }

void Replay::frame() {
  size_t move = walk_.next;
  int key = walkKey(walk_, played_);
  if (takeBack_ && walk_.next > move) key = afterMove(move, key);
  bool starting = takeBack_ && walk_.state == WalkState::pressing && run_.stepProgress == 0;
  std::string beforeFrame = starting ? stateDigest(run_) : "";
  for (int arrow : {ALLEGRO_KEY_LEFT, ALLEGRO_KEY_RIGHT, ALLEGRO_KEY_UP, ALLEGRO_KEY_DOWN}) I_SetKey(arrow, arrow == key);
  if (!waitForStar_) I_SetKey(ALLEGRO_KEY_ENTER, levelEnding(board));
  I_SetKey(ALLEGRO_KEY_LSHIFT, holdIdleKey_);
  runFrame(played_);
  if (starting && run_.stepProgress > 0) before_[walk_.next] = beforeFrame;
  ++frames_;
  died_ = died_ || run_.restartFade;
  if (run_.attemptMugs > mugs_) mugs_ = run_.attemptMugs;
}

::testing::AssertionResult Replay::walk() {
  while (!walkOver(walk_) && !finished() && !died_) frame();
  std::string where = "move " + std::to_string(walk_.next) + " '" + walk_.moves.substr(walk_.next, 1) + "'";
  if (walk_.state == WalkState::stuck) return ::testing::AssertionFailure() << where << ": " << walk_.fault;
  if (died_) return ::testing::AssertionFailure() << where << ": the player died";
  if (finished() && walk_.next + 1 < walk_.moves.size())
    return ::testing::AssertionFailure() << "the level ended before move " << walk_.next + 1;
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult Replay::finish() {
  for (int n = 0; !finished(); ++n) {
    if (n == maxEndFrames || died_)
      return ::testing::AssertionFailure() << "the level does not end (player at " << board.playerX << ", "
                                           << board.playerY << ", fade " << run_.fadeCounter << ")";
    frame();
  }
  return ::testing::AssertionSuccess();
}

// The walk has just finished move `move` and holds the next move's key.
int Replay::afterMove(size_t move, int key) {
  if (dirOfMove(walk_.moves[move]) == Dir::none || levelEnding(board)) return key;
  if (!after_[move].empty()) {
    EXPECT_EQ(stateDigest(run_), after_[move]) << "move " << move << " walked again";
    return key;
  }
  after_[move] = stateDigest(run_);
  EXPECT_TRUE(takeBackStep(played_)) << "move " << move;
  ++stepsTakenBack_;
  EXPECT_EQ(stateDigest(run_), before_[move]) << "move " << move << " taken back";
  walk_.next = move;
  walk_.state = WalkState::pressing;
  walk_.frames = 0;
  return walkKey(walk_, played_);
}

WalkEnd walkSolution(int n, const std::string& moves, const std::function<void()>& useClock, bool takeBack) {
  ScratchMedia media;
  startGame();
  // The fresh install has no progress files, which leaves the last run's in memory.
  resetProgress();
  useClock();
  WalkEnd end;
  end.startedAt = I_GetTime();
  long waitsBefore = platform.waits, shownBefore = platform.shown;
  {
    Replay replay(n, moves);
    replay.waitForTheStar();
    replay.holdIdleKey();
    replay.load();
    if (takeBack) replay.takeEachStepBack();
    ::testing::AssertionResult walked = replay.walk();
    EXPECT_TRUE(walked) << "level " << n;
    if (walked) {
      EXPECT_TRUE(replay.finish()) << "level " << n;
    }
    end.walked = walked && replay.finished();
    end.digest = replay.digest();
    // cellOf never reaches column 0 or row 0; the cell the player stands in
    // at rest is its centre cell.
    end.onDoor = isOpenDoor(baseAt(centreCellOf(board.playerX, board.playerY)));
    end.mugs = replay.mugs();
    end.points = pointsTarget(board, replay.mugs());
    end.stepsTakenBack = replay.stepsTakenBack();
    end.frames = replay.frames();
    end.waits = platform.waits - waitsBefore;
  }
  end.bestMugs = progress.bestMugs[n];
  end.bestSteps = fewestSteps(n);
  end.star = progress.starTaken[n];
  end.playSeconds = progress.playSeconds;
  end.gameSeconds = I_GetTime() - end.startedAt;
  end.shown = platform.shown - shownBefore;
  stopGame();
  return end;
}

// The walk holds an idle key throughout, so that the loop never waits for
// input, as in the demonstration. A wait at rest would tell the two clocks
// apart through drawing: on the game clock a wait after a frame that was not
// drawn ends at the display's next refresh, so that frame can be seen, and
// counts as long as it lasted; the walk, which acts frame by frame, then
// starts its next move after that extra frame instead of after the whole
// wait, and the timed rules fall elsewhere between the moves.
// The driven clock counts in the game clock's grains, as the level tool's
// does: every sum is exact, so a rule which compares a span with its period
// decides alike to the last bit whatever number either clock started from.
// Without the grain a sum of 1 ms rests lands on a 3 ms period a hair early
// or late depending on that number, and a slider moves every third frame or
// every fourth.
void useDrivenClock() {
  platform.drawing = false;
  platform.clockGrain = gameClockGrain;
}

// Frames the slow display cannot show in time run without drawing.
void useGameClock(double wallSpeed) {
  platform.drivenClock = false;
  platform.sleepForReal = true;
  platform.drawing = true;
  platform.showFrames = true;
  platform.slowDisplay = slowDisplay;
  platform.wallSpeed = wallSpeed;
  I_RestartGameClock();
}

void expectSameEnd(int n, const WalkEnd& real, const WalkEnd& driven) {
  EXPECT_TRUE(driven.walked) << "level " << n << " on the driven clock";
  EXPECT_TRUE(real.walked) << "level " << n << " on the game clock";
  EXPECT_EQ(real.digest, driven.digest) << "level " << n;
  EXPECT_EQ(real.mugs, driven.mugs) << "level " << n;
  EXPECT_EQ(real.points, driven.points) << "level " << n;
  EXPECT_EQ(real.bestMugs, driven.bestMugs) << "level " << n;
  EXPECT_EQ(real.bestSteps, driven.bestSteps) << "level " << n;
  EXPECT_EQ(real.star, driven.star) << "level " << n;
  EXPECT_EQ(real.playSeconds, driven.playSeconds) << "level " << n;
  EXPECT_EQ(real.gameSeconds, driven.gameSeconds) << "level " << n;
  // The solutions win every level's star: a run that ends early cannot pass.
  EXPECT_EQ(driven.star, 1) << "level " << n;
  // No wait while the level was played: the result screen does not wait either.
  EXPECT_EQ(real.waits, 0) << "level " << n;
  // The slow display must have shown frames, and skipped some.
  EXPECT_GT(real.shown, 0) << "level " << n;
  EXPECT_LT(real.shown, real.frames) << "level " << n;
}
