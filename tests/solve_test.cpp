// The search the game runs on copies of the level it plays: from the start
// or from the middle of play, on a worker thread, within a budget, stopped
// when asked.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "platform/platform.h"
#include "solve/game_frames.h"
#include "solve/solve.h"
#include "from_here.h"
#include "solver.h"
#include "support/board_text.h"
#include "support/no_cancel.h"
#include "support/replay.h"

namespace {

SolveAsk askAtStart(const std::string& picture, size_t maxPositions) {
  GameFrames frames = framesOf(levelFromPicture(21, picture));
  return {frames.level(), frames.now(), gameClockGrain, maxPositions};
}

// The level as the game holds it once the first moves of its stored
// solution are played.
SolveAsk askAfter(int number, size_t walked) {
  LevelSource level;
  std::string moves;
  EXPECT_TRUE(readShippedLevel(number, level, moves));
  level.number = number;
  GameFrames frames = framesOf(level);
  for (size_t i = 0; i < walked && i < moves.size(); ++i)
    EXPECT_EQ(frames.play(moves[i]), GameFrames::Result::ok) << "level " << number << " move " << i + 1;
  return {frames.level(), frames.now(), gameClockGrain};
}

// The way played on a copy of the asked level, frame by frame as the game
// plays.
::testing::AssertionResult reachesTheDoorWithEveryMug(const SolveAsk& ask, const std::string& moves) {
  GameFrames frames(ask.level, ask.now, ask.clockGrain);
  for (size_t i = 0; i < moves.size(); ++i) {
    GameFrames::Result r = frames.play(moves[i]);
    if (r == GameFrames::Result::finished) {
      if (i + 1 < moves.size()) return ::testing::AssertionFailure() << "the level ends at move " << i + 1;
      if (frames.position().mugs != mugsOfLevel(ask.level))
        return ::testing::AssertionFailure() << frames.position().mugs << " mugs of " << mugsOfLevel(ask.level);
      return ::testing::AssertionSuccess();
    }
    if (r != GameFrames::Result::ok)
      return ::testing::AssertionFailure() << "move " << i + 1 << " ends with " << int(r);
  }
  return ::testing::AssertionFailure() << "the moves end before the door";
}

std::string told(const SolveAnswer& a) {
  return std::to_string(int(a.verdict)) + " " + a.moves + " " + std::to_string(a.steps) + " " +
         std::to_string(a.positions);
}

// The mug must be fetched from behind the key's corner before the door.
const char* const aWay = R"(
#########
#@..k..C#
#.#####.#
#...m...#
#########
)";

const char* const aMugWalledIn = R"(
##########
#@.k..C#m#
##########
)";

}  // namespace

TEST(SolveFrom, SmallBoards) {
  struct Case {
    const char* name;
    const char* picture;
    size_t maxPositions;
    SolveVerdict verdict;
    int steps;
  };

  const Case cases[] = {
      {"a way", aWay, 100'000, SolveVerdict::way, 16},
      {"a mug walled in", aMugWalledIn, 100'000, SolveVerdict::noWay, 0},
      {"a budget too small", aWay, 5, SolveVerdict::budgetSpent, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SolveAsk ask = askAtStart(c.picture, c.maxPositions);
    SolveAnswer a = solveFrom(ask, goOn);
    EXPECT_EQ(a.verdict, c.verdict);
    EXPECT_EQ(a.steps, c.steps);
    EXPECT_GT(a.positions, 0u);
    EXPECT_LE(a.positions, c.maxPositions);
    if (c.verdict == SolveVerdict::way) {
      EXPECT_TRUE(reachesTheDoorWithEveryMug(ask, a.moves)) << a.moves;
    }
  }
}

TEST(SolveFrom, StatesUnderWayOrWithoutAPlayerAreNotSearched) {
  SolveAsk resting = askAtStart(aWay, 100'000);
  SolveAsk stepping = resting, sliding = resting, dying = resting, noStart = resting;
  stepping.level.run.stepProgress = 10;
  sliding.level.run.slide.active = true;
  dying.level.run.restartFade = true;
  noStart.level.board.playerX = noStart.level.board.playerY = 20 * cellSize;
  for (const SolveAsk* ask : {&stepping, &sliding, &dying, &noStart}) {
    SolveAnswer a = solveFrom(*ask, goOn);
    EXPECT_EQ(a.verdict, SolveVerdict::unsupported);
    EXPECT_EQ(a.positions, 0u);
  }
}

// Set from another thread, the flag stops a search that would otherwise run
// far longer than any test: boxes to shuffle over a wide field, and a mug
// walled in, so that no finish cuts it short.
TEST(SolveFrom, StopsWhenCancelledFromAnotherThread) {
  SolveAsk ask = askAtStart(R"(
#############
#@.........#m
#..b..b..b..#
#...........#
#..b..b..b..#
#...........#
#.......k..C#
#############
)",
                            50'000'000);
  std::atomic<bool> cancel{false};
  SolveAnswer a;
  std::thread worker([&] { a = solveFrom(ask, cancel); });
  cancel = true;
  worker.join();
  EXPECT_EQ(a.verdict, SolveVerdict::cancelled);
  EXPECT_LT(a.positions, ask.maxPositions);
}

// Mid-play: mugs taken, boxes moved, the door open or the trap cycle under
// way. Level 18 is the smallest of the trap levels.
TEST(SolveFrom, MidSolutionOfShippedLevelsOnAWorkerThreadAsAlone) {
  SolveAsk cells = askAfter(2, 14), frames = askAfter(18, 12);
  EXPECT_GT(cells.level.run.attemptMugs, 0);
  EXPECT_GT(frames.level.run.attemptMugs, 0);
  SolveAnswer cellsAlone = solveFrom(cells, goOn), framesAlone = solveFrom(frames, goOn);
  ASSERT_EQ(cellsAlone.verdict, SolveVerdict::way);
  ASSERT_EQ(framesAlone.verdict, SolveVerdict::way);
  EXPECT_TRUE(reachesTheDoorWithEveryMug(cells, cellsAlone.moves)) << cellsAlone.moves;
  EXPECT_TRUE(reachesTheDoorWithEveryMug(frames, framesAlone.moves)) << framesAlone.moves;

  SolveAnswer cellsOnThread, framesOnThread;
  std::thread worker([&] {
    cellsOnThread = solveFrom(cells, goOn);
    framesOnThread = solveFrom(frames, goOn);
  });
  // The main thread plays a level value of its own meanwhile.
  SolveAsk other = askAfter(23, 30);
  worker.join();
  EXPECT_EQ(other.level.run.stepProgress, 0);
  EXPECT_EQ(told(cellsOnThread), told(cellsAlone));
  EXPECT_EQ(told(framesOnThread), told(framesAlone));
}

// H from here: from places along stored solutions the way found reaches the
// door with every mug through the game's frames, and is no longer than what
// is left of the stored one. The level tool proves ten places along every
// level; here a few: boxes and sliders, and a trap level whose way must meet
// the trap cycle where the player left it.
TEST(SolveFrom, WaysFromPlacesAlongStoredSolutions) {
  for (int n : {4, 18, 47}) {
    LevelSource level;
    std::string moves;
    ASSERT_TRUE(readShippedLevel(n, level, moves));
    level.number = n;
    for (size_t walked : placesAlong(moves, 3)) {
      SCOPED_TRACE("level " + std::to_string(n) + " after " + std::to_string(walked) + " moves");
      std::string fault;
      SolveAsk ask = askAlong(level, moves, walked, fault);
      ASSERT_EQ(fault, "");
      SolveAnswer a = solveFrom(ask, goOn);
      EXPECT_EQ(wayFault(ask, a), "") << a.moves;
      EXPECT_LE(a.moves.size(), moves.size() - walked) << a.moves;
    }
  }
}
