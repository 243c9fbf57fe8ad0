// Whether the position the player made can still be won: positions walked
// into a dead end on small boards, and the steps back the check names.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "solve/game_frames.h"
#include "solve/solve.h"
#include "solve/stuck.h"
#include "solver.h"
#include "support/board_text.h"
#include "support/dead_ends.h"
#include "support/no_cancel.h"
#include "support/replay.h"

namespace {

// A walk from a level's start: the position it ends at and the positions its
// steps began from, newest first, as the game's history keeps them.
StuckAsk walked(GameFrames frames, const std::string& moves) {
  StuckAsk ask;
  ask.clockGrain = gameClockGrain;
  for (size_t i = 0; i < moves.size(); ++i) {
    ask.history.insert(ask.history.begin(), {frames.level(), frames.now()});
    EXPECT_EQ(frames.play(moves[i]), GameFrames::Result::ok) << "move " << i + 1 << " of " << moves;
  }
  ask.current = {frames.level(), frames.now()};
  return ask;
}

StuckAsk walkedOn(const char* picture, const std::string& moves) {
  return walked(framesOf(levelFromPicture(21, picture)), moves);
}

StuckAsk walkedOnShipped(int number, const std::string& moves) {
  LevelSource level;
  std::string solution;
  EXPECT_TRUE(readShippedLevel(number, level, solution));
  level.number = number;
  return walked(framesOf(level), moves);
}

// The way played on a copy of the position, frame by frame as the game plays.
::testing::AssertionResult wins(const HeldPosition& at, const std::string& moves) {
  GameFrames frames(at.level, at.now, gameClockGrain);
  for (size_t i = 0; i < moves.size(); ++i) {
    GameFrames::Result r = frames.play(moves[i]);
    if (r == GameFrames::Result::finished) {
      if (i + 1 == moves.size() && frames.position().mugs == mugsOfLevel(at.level))
        return ::testing::AssertionSuccess();
      return ::testing::AssertionFailure() << "ends at move " << i + 1 << " with " << frames.position().mugs << " mugs";
    }
    if (r != GameFrames::Result::ok) return ::testing::AssertionFailure() << "move " << i + 1 << " ends with " << int(r);
  }
  return ::testing::AssertionFailure() << "the moves end before the door";
}

// The room's corner is the mouth of the passage below it: a box there can
// only go down into the passage, which it then blocks.
const char* const boxInTheCorner = R"(
#######
#@....#
#..b..#
#.....#
#.#####
#.#####
#m..k.C
#######
)";

// Pushed right and then down, the slider runs into the pocket's mouth and
// stops at the mug, sealing it in.
const char* const sliderSealsThePocket = R"(
#########
#@.....##
D..s...##
#k.....##
######.##
######m##
#########
)";

// The slider runs along the corridor and stops in the mouth of the mug's niche.
const char* const sliderInTheCorridor = R"(
##########
#@......##
#.s.....##
#.#####.##
#.#####m##
#k########
#C#
###
)";

// The one slider must fill the water before the mug; pushed left it rests
// against the wall, where it can only run up and down.
const char* const sliderIntoTheCorner = R"(
########
#......#
#...s.@#
#......#
####~###
####m###
####k###
####C###
)";

// Two waters, one slider: sunk in the pool, it cannot fill the channel.
const char* const sliderSunkInThePool = R"(
#########
#@......#
#...s.~.#
#.......#
####~####
####m####
####k####
####C####
)";

// The pad throws the keeper over the water one way only: taken before the
// mug, the mug stays behind.
const char* const padBeforeTheMug = R"(
#########
#@.m##..#
#...r~.kC
#...##..#
#########
)";

// The pads are the only ways over the wall; a box pushed onto the landing
// cell of the way back stops that throw.
const char* const boxOnTheLanding = R"(
##########
#@...#.m.#
#...r#...#
#.b..#l..#
#k########
#C#
###
)";

}  // namespace

SolveAnswer solvedFrom(const HeldPosition& at) { return solveFrom({at.level, at.now, gameClockGrain}, goOn); }

// The step back named is the nearest that wins: from every nearer position
// no way is left, and from it the search's way, played through the game's
// frames, reaches the door with every mug.
TEST(StuckCheck, DeadEndsNameTheNearestStepBackThatWins) {
  struct Case {
    const char* name;
    const char* picture;  // or, when null, the shipped level of that number
    int shipped;
    const char* moves;
    int kept;  // the newest positions of the history given, the rest lost (-1: all)
    StuckVerdict verdict;
    int stepsBack;
  };

  const Case cases[] = {
      {"a box pushed into the passage", boxInThePassage, 0, "DRRURDD", -1, StuckVerdict::stepsBack, 1},
      {"walking on from there", boxInThePassage, 0, "DRRURDDLLU", -1, StuckVerdict::stepsBack, 4},
      {"a box pushed into the corner", boxInTheCorner, 0, "RRDRDLL", -1, StuckVerdict::stepsBack, 1},
      {"a slider seals the pocket", sliderSealsThePocket, 0, "DRRURRRD", -1, StuckVerdict::stepsBack, 1},
      {"a slider stops by the niche", sliderInTheCorridor, 0, "DR", -1, StuckVerdict::stepsBack, 1},
      {"a slider in the corner", sliderIntoTheCorner, 0, "LL", -1, StuckVerdict::stepsBack, 1},
      {"a slider sunk in the wrong water", sliderSunkInThePool, 0, "DRRR", -1, StuckVerdict::stepsBack, 1},
      {"the pad before the mug", padBeforeTheMug, 0, "DRRR", -1, StuckVerdict::stepsBack, 1},
      {"a box on the landing", boxOnTheLanding, 0, "DDRR", -1, StuckVerdict::stepsBack, 1},
      // Stored solutions left one step too early or the wrong way.
      {"a wrong step in the lanes of pits and one-way pads", nullptr, 38, "RRDRRURRRRLDLLLRRRRDDLDLLLLLL", -1,
       StuckVerdict::stepsBack, 1},
      {"a wrong step among the cages", nullptr, 7, "DDDDURURRRURRURDLLDDDR", -1, StuckVerdict::stepsBack, 1},
      {"the history lost before the mistake", boxInThePassage, 0, "DRRURDDLLU", 3, StuckVerdict::restart, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StuckAsk ask = c.picture ? walkedOn(c.picture, c.moves) : walkedOnShipped(c.shipped, c.moves);
    if (c.kept >= 0) ask.history.resize(c.kept);
    StuckAnswer a = checkStuck(ask, goOn);
    EXPECT_EQ(a.verdict, c.verdict);
    EXPECT_EQ(a.stepsBack, c.stepsBack);
    EXPECT_EQ(solvedFrom(ask.current).verdict, SolveVerdict::noWay);
    int lost = c.verdict == StuckVerdict::restart ? int(ask.history.size()) : c.stepsBack - 1;
    for (int k = 0; k < lost; ++k) EXPECT_EQ(solvedFrom(ask.history[k]).verdict, SolveVerdict::noWay) << k + 1;
    if (c.verdict != StuckVerdict::stepsBack) continue;
    SolveAnswer way = solvedFrom(ask.history[c.stepsBack - 1]);
    ASSERT_EQ(way.verdict, SolveVerdict::way);
    EXPECT_TRUE(wins(ask.history[c.stepsBack - 1], way.moves)) << way.moves;
  }
}

// No false warning: every position along a few stored solutions. In the trap
// levels no way found proves nothing, so the check keeps quiet there.
TEST(StuckCheck, NoWarningAlongStoredSolutions) {
  struct Shipped {
    int number;
    StuckVerdict verdict;
  } levels[] = {{2, StuckVerdict::canBeWon}, {5, StuckVerdict::canBeWon}, {12, StuckVerdict::canBeWon},
                {18, StuckVerdict::unknown}};
  for (const Shipped& l : levels) {
    LevelSource level;
    std::string moves;
    ASSERT_TRUE(readShippedLevel(l.number, level, moves));
    level.number = l.number;
    for (size_t walkedMoves = 0; walkedMoves < moves.size(); ++walkedMoves) {
      StuckAsk ask = walked(framesOf(level), moves.substr(0, walkedMoves));
      EXPECT_EQ(checkStuck(ask, goOn).verdict, l.verdict) << "level " << l.number << " after " << walkedMoves;
    }
  }
}

// A search stopped short proves nothing either way.
TEST(StuckCheck, ASearchCutShortIsNotKnown) {
  StuckAsk ask = walkedOn(boxInThePassage, "DRRURDD");
  StuckAsk small = ask, historyCut = ask;
  small.maxPositions = 20;
  // Enough for the position itself, not for the steps back.
  historyCut.maxPositions = checkStuck(ask, goOn).positions - 1;
  std::atomic<bool> stop{true};
  EXPECT_EQ(checkStuck(small, goOn).verdict, StuckVerdict::unknown);
  EXPECT_EQ(checkStuck(historyCut, goOn).verdict, StuckVerdict::unknown);
  EXPECT_EQ(checkStuck(ask, stop).verdict, StuckVerdict::unknown);
  EXPECT_EQ(checkStuck(ask, goOn).verdict, StuckVerdict::stepsBack);
}
