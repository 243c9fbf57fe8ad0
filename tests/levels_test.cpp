// The level tool's models of the rules, its form checks and its search.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <thread>
#include <vector>

#include "board/board.h"
#include "level_check.h"
#include "level_rules.h"
#include "level_source.h"
#include "solver.h"
#include "support/board_text.h"
#include "support/replay.h"

namespace {

// The cell model's start position for a level, built from loadStart's result.
Position positionOf(const LevelSource& level) { return startPosition(loadStart(level)); }

// The game's board is left as it was: GameFrames plays on it.
std::string pictureOf(const Position& p) {
  // boardToText renders the global board, so p.board is swapped in for the rendering and the kept
  // board is put back afterwards.
  Board kept = board;
  board = p.board;
  std::string text = boardToText(false);
  board = kept;
  return text;
}

// Plays moves in the cell model; returns the last outcome.
Outcome playCells(Position& p, const std::string& moves) {
  // Stops at the first move that does not simply move the player, and returns that outcome. An
  // empty move string gives moved.
  Outcome last = Outcome::moved;
  for (char m : moves) {
    last = applyMove(p, dirOfMove(m)).outcome;
    if (last != Outcome::moved) break;
  }
  return last;
}

// The quick way leaves the slider and the water on the board; sinking the
// slider first frees two more cells.
const char* const sliderOrQuickWay = R"(
#############
#############
##@.s...~..##
##.........##
##.m.m.m..kC#
##.........##
##.........##
##.........##
#############
#############
)";

// The trap is deadly by the time the player gets there: the way on is to
// wait for its next safe spell.
const char* const waitForTheTrap = R"(
#############
#############
##@mmm....t8#
#############
)";

// Joins every field of a solution in a fixed order into one string. Two solutions then compare
// with one check, and a difference prints readably.
std::string told(const Solution& s) {
  return std::to_string(s.found) + " " + s.moves + " " + std::to_string(s.steps) + " " + std::to_string(s.pushes) +
         " " + std::to_string(s.waits) + " " + std::to_string(s.mugs) + " " + std::to_string(s.freeCells) + " " +
         std::to_string(s.points);
}

// The same for a whole report: the flags and state count, the three solutions, and the mug and
// point figures.
std::string told(const SolveReport& r) {
  return std::to_string(r.complete) + " " + std::to_string(r.timed) + " " + std::to_string(r.states) + " | " +
         told(r.shortest) + " | " + told(r.best) + " | " + told(r.star) + " | " + std::to_string(r.mostMugs) + " " +
         std::to_string(r.bestPointsShort);
}

}  // namespace

// Row 0 takes 13 characters and a newline, so substr(14, 13) is row 1 after marking. A '-' there
// is a beam mark. Each case checks where a beam stops at a wall or box, and whether a mug in its
// path gets a mark.
TEST(LevelBeams, EmittersMarkTheirLinesAsTheGameDoes) {
  struct Case {
    const char* name;
    const char* picture;
    const char* row1;  // row 1 after marking; '?' is a mug under a mark
  } cases[] = {
      {"right emitter up to a wall", "#############\nE.....#######\n", "E-----#######"},
      {"a box ends the beam", "#############\nE..b..#######\n", "E--b..#######"},
      {"both ends meet in the middle", "#############\nE...........G\n", "E-----------G"},
      {"a box stops both beams when either meets it", "#############\nE..b........G\n", "E--b......--G"},
      {"the left emitter's beam passes a mug unmarked", "#############\n#...m.......G\n", "#---m-------G"},
      {"the right emitter's beam marks a mug", "#############\nE...m......##\n", "E---?------##"},
  };
  // setBoardFromText resets the global board for each case, and the beams are marked on it in
  // place.
  for (const Case& c : cases) {
    setBoardFromText(c.picture);
    markBeams(board);
    EXPECT_EQ(boardToText(false).substr(14, 13), c.row1) << c.name;
  }
}

// One horizontal beam along row 1 crosses one vertical beam in column 2. The crossing cell (2,1)
// ends with objBeamV, which only happens when the column pass runs after the row pass and
// overwrites it.
TEST(LevelBeams, ColumnsAreMarkedAfterRowsSoCrossingsHoldTheVerticalMark) {
  setBoardFromText(R"(
##F##########
E...........#
##.##########
##H##########
)");
  // Marking is done on a copy, and the copy is the board that is checked.
  Board b = board;
  markBeams(b);
  EXPECT_EQ(b.objectLayer[cellIndex(2, 1)], objBeamV);
  EXPECT_EQ(b.objectLayer[cellIndex(1, 1)], objBeamH);
  EXPECT_EQ(b.objectLayer[cellIndex(2, 2)], objBeamV);
}

// Each case plays moves in the cell model. It checks the last outcome and, where given, the start
// of row 1 afterwards. The cases where the player dies give no row, since only the outcome is
// checked.
TEST(LevelCellModel, BoxesSlidersAndWater) {
  struct Case {
    const char* name;
    const char* picture;
    const char* moves;
    Outcome outcome;
    const char* after;  // rows 1.. of the board afterwards, or empty
  } cases[] = {
      {"a box moves one cell", "#######\n#@b..##\n#######\n", "R", Outcome::moved, "#..b.##"},
      {"a box stops at a wall", "#######\n#@.b###\n#######\n", "RR", Outcome::blocked, "#..b###"},
      {"a box cannot go onto a mug", "#######\n#@bm.##\n#######\n", "R", Outcome::blocked, "#.bm.##"},
      {"a box rests on water and the player dies there", "#######\n#@b~.##\n#######\n", "RR", Outcome::died, ""},
      {"a slider runs to the wall", "#######\n#@s..##\n#######\n", "R", Outcome::moved, "#...s##"},
      {"a slider stops before a mug", "#######\n#@s.m##\n#######\n", "R", Outcome::moved, "#..sm##"},
      {"a slider fills the first water", "########\n#@s.~~##\n########\n", "R", Outcome::moved, "#..._~##"},
      {"a slider crosses a pit", "#######\n#@so.##\n#######\n", "R", Outcome::moved, "#..os##"},
      {"a slider blocked at once does not move", "#######\n#@sb###\n#######\n", "R", Outcome::blocked, "#.sb###"},
      {"walking onto a pit kills", "#######\n#@o..##\n#######\n", "R", Outcome::died, ""},
      {"code 20 blocks a step right", "#######\n#@=..##\n#######\n", "R", Outcome::blocked, "#.=..##"},
  };
  // Each case starts from a fresh start position, so the cases do not affect one another.
  for (const Case& c : cases) {
    LevelSource level = levelFromPicture(30, c.picture);
    Position p = positionOf(level);
    EXPECT_EQ(playCells(p, c.moves), c.outcome) << c.name;
    if (*c.after) {
      EXPECT_EQ(pictureOf(p).substr(14, std::string(c.after).size()), c.after) << c.name;
    }
  }
}

// The player starts at (1,1). The first R takes the exit key, and the door at (5,1) shows as open.
// The second takes the mug. The third takes the cage key, which clears the cage at (4,2) and the
// one under the box at (2,2). Then L, L and D push the caged box down into the wall, which blocks
// the move.
TEST(LevelCellModel, KeysMugsCagesAndTheDoor) {
  LevelSource level = levelFromPicture(30, R"(
#######
#@kmgC#
#.B.x##
#######
)");
  Position p = positionOf(level);
  EXPECT_EQ(playCells(p, "R"), Outcome::moved);
  EXPECT_EQ(baseOn(p.board, {5, 1}), codeDoorRight) << "the exit key opens the door";
  EXPECT_EQ(playCells(p, "R"), Outcome::moved);
  EXPECT_EQ(p.mugs, 1);
  EXPECT_EQ(baseOn(p.board, {4, 2}), codeCage);
  EXPECT_EQ(playCells(p, "R"), Outcome::moved);
  EXPECT_EQ(baseOn(p.board, {4, 2}), codeFloor) << "the cage key takes every cage away";
  EXPECT_EQ(baseOn(p.board, {2, 2}), codeFloor);
  EXPECT_EQ(objectOn(p.board, {2, 2}), objCagedBox) << "the caged box stays";
  EXPECT_EQ(playCells(p, "LLDL"), Outcome::blocked) << "a box against the wall";
  // From a fresh start, four steps right take the key, the mug and the cage key and end in the
  // opened door.
  Position q = positionOf(level);
  EXPECT_EQ(playCells(q, "RRRR"), Outcome::finished);
}

// A pad throws the player two cells onward unless a box is on the landing cell. A landing counts
// as arriving without taking a mug. A loop of pads gives jumpLoop, and then no player cell is
// checked.
TEST(LevelCellModel, JumpPads) {
  struct Case {
    const char* name;
    const char* picture;
    const char* moves;
    Outcome outcome;
    Cell player;
    int mugs;
  } cases[] = {
      {"thrown two cells", "########\n#@r....#\n########\n", "R", Outcome::moved, {4, 1}, 0},
      {"lands on a wall and walks off", "########\n#@r.#..#\n########\n", "RR", Outcome::moved, {5, 1}, 0},
      {"lands in water unharmed", "########\n#@r.~..#\n########\n", "R", Outcome::moved, {4, 1}, 0},
      {"a mug landed on is not taken", "########\n#@r.m..#\n########\n", "R", Outcome::moved, {4, 1}, 0},
      {"walking off and back takes the mug", "########\n#@r.m..#\n########\n", "RRL", Outcome::moved, {4, 1}, 1},
      {"a box on the landing cell stops the throw", "########\n#@r.b..#\n########\n", "R", Outcome::moved, {2, 1}, 0},
      {"pads throw on from pad to pad", "##########\n#@r.r...##\n##########\n", "R", Outcome::moved, {6, 1}, 0},
      {"pads throwing back and forth never rest", "#########\n#@r.l...#\n#########\n", "R", Outcome::jumpLoop, {0, 0}, 0},
      {"a landing in the open door ends the level", "#####\n#@r.8\n#####\n", "R", Outcome::finished, {4, 1}, 0},
  };
  // The player cell is checked only where a throw ended. The mug count is checked in every case.
  for (const Case& c : cases) {
    LevelSource level = levelFromPicture(30, c.picture);
    Position p = positionOf(level);
    EXPECT_EQ(playCells(p, c.moves), c.outcome) << c.name;
    if (c.outcome != Outcome::jumpLoop) {
      EXPECT_EQ(p.player, c.player) << c.name;
    }
    EXPECT_EQ(p.mugs, c.mugs) << c.name;
  }
}

// Death comes when the player arrives in a beam's path. The last two cases depend on where a
// pushed slider is at pixel 81 of the step.
TEST(LevelCellModel, BeamsKillOnArrivalOnly) {
  struct Case {
    const char* name;
    const char* picture;
    const char* moves;
    Outcome outcome;
  } cases[] = {
      {"walking into a beam", "#############\nE.....#######\n#@###########\n", "U", Outcome::died},
      {"pushing the blocking box out of the beam's way",
       "#############\n###.#########\nE..b..#######\n###@#########\n", "U", Outcome::died},
      {"a box pushed towards the emitter shields the cell behind it",
       "##F##########\n##.##########\n##b##########\n##@##########\n", "U", Outcome::moved},
      {"a slider that stops after one cell is back by pixel 81", "#############\nE.s@....#####\n", "L",
       Outcome::moved},
      {"a slider still sliding at pixel 81 lets the beam through", "#############\nE..s@...#####\n", "L",
       Outcome::died},
  };
  for (const Case& c : cases) {
    LevelSource level = levelFromPicture(30, c.picture);
    Position p = positionOf(level);
    EXPECT_EQ(playCells(p, c.moves), c.outcome) << c.name;
  }
}

// Moves are drawn from a generator with a fixed seed, so every run plays the same moves. After
// each move the cell model's outcome, board picture, player cell and mug count must match the
// game's frames.
TEST(LevelGameFrames, AgreeWithTheCellModelOnRandomPlay) {
  const char* pictures[] = {
      R"(
#############
E..b..s..~..G
#.@.r.k..m.##
#..x#B#..g..#
#.s..~~.b...#
##F###7######
)",
      R"(
#############
#@.s..o.b...#
#.m.d.~.b..##
#..b....r.s.#
#......~~...#
#############
)",
  };
  // A move that ends the game is compared and then taken back (the game is
  // put back where the cell model stands), so that every round runs its full
  // length; otherwise the game's frames run on from where they are.
  std::mt19937 random(7);
  // Counts every move compared. The total of 2 pictures times 40 rounds times 60 moves shows that
  // every round ran its full length.
  int compared = 0;
  for (const char* picture : pictures) {
    LevelSource level = levelFromPicture(30, picture);
    GameFrames frames = framesOf(level);
    for (int round = 0; round < 40; ++round) {
      Position cells = positionOf(level);
      frames.placeAt(cells, 0, 0);
      for (int move = 0; move < 60; ++move) {
        // The drawn values run from 1 to 4.
        Dir d = static_cast<Dir>(1 + random() % 4);
        Position nextCells = cells;
        Outcome o = applyMove(nextCells, d).outcome;
        // The trap phase and its time are saved before the press. A take-back can then place the
        // frames where they stood, at the same point of the trap cycle.
        int phase = frames.trapPhase(), ms = frames.msSinceTrapChange();
        GameFrames::Result r = frames.press(d);
        // Each result of the game's frames is matched to a cell-model outcome. Any result other
        // than the four listed counts as jumpLoop.
        Outcome expected = r == GameFrames::Result::ok         ? Outcome::moved
                           : r == GameFrames::Result::noStep   ? Outcome::blocked
                           : r == GameFrames::Result::died     ? Outcome::died
                           : r == GameFrames::Result::finished ? Outcome::finished
                                                               : Outcome::jumpLoop;
        ASSERT_EQ(o, expected) << picture << "round " << round << " move " << move;
        ++compared;
        // nextCells is dropped and cells stays as it was, so the next move starts from the same
        // position in both models.
        if (o != Outcome::moved) {
          frames.placeAt(cells, phase, ms);
          continue;
        }
        Position f = frames.position();
        ASSERT_EQ(pictureOf(nextCells), pictureOf(f)) << "round " << round << " move " << move;
        ASSERT_EQ(nextCells.player, f.player) << "round " << round << " move " << move;
        ASSERT_EQ(nextCells.mugs, f.mugs);
        cells = nextCells;
      }
    }
  }
  EXPECT_EQ(compared, 2 * 40 * 60);
}

// What each move of a solution leads to in the game's frames: how the move
// ended, both layers, the keeper and where the trap cycle stands.
std::vector<std::string> playedThrough(const LevelSource& level, const std::string& moves) {
  // One string per move: the result number, every cell's base and object codes, the player's
  // coordinates, the mugs, and the trap phase with the time since it changed. Two runs then match
  // only if every step matches.
  GameFrames frames = framesOf(level);
  std::vector<std::string> seen;
  for (char move : moves) {
    std::string s = std::to_string(int(frames.play(move)));
    Position p = frames.position();
    for (int i = 0; i < layerSize; ++i)
      s += " " + std::to_string(p.board.baseLayer[i]) + "/" + std::to_string(p.board.objectLayer[i]);
    s += " at " + std::to_string(p.board.playerX) + "," + std::to_string(p.board.playerY) + " mugs " +
         std::to_string(p.mugs) + " traps " + std::to_string(frames.trapPhase()) + " +" +
         std::to_string(frames.msSinceTrapChange());
    seen.push_back(s);
  }
  return seen;
}

// The search runs trap levels on worker threads: each plays in a value of its own.
TEST(LevelGameFrames, TrapLevelsPlayedOnTwoThreadsPassTheSamePositionsAsAlone) {
  LevelSource first, second;
  std::string firstMoves, secondMoves;
  ASSERT_TRUE(readShippedLevel(18, first, firstMoves));
  ASSERT_TRUE(readShippedLevel(23, second, secondMoves));
  first.number = 18;
  second.number = 23;
  std::vector<std::string> firstAlone = playedThrough(first, firstMoves);
  std::vector<std::string> secondAlone = playedThrough(second, secondMoves);
  // The first two characters hold the result number and the space after it. Both solutions must
  // end with the level finished.
  ASSERT_EQ(firstAlone.back().substr(0, 2), std::to_string(int(GameFrames::Result::finished)) + " ");
  ASSERT_EQ(secondAlone.back().substr(0, 2), std::to_string(int(GameFrames::Result::finished)) + " ");
  // In each round the first level plays on another thread while the second plays on the main
  // thread, and each must give exactly what it gave alone.
  for (int round = 0; round < 3; ++round) {
    std::vector<std::string> onThread;
    std::thread other([&] { onThread = playedThrough(first, firstMoves); });
    std::vector<std::string> onMain = playedThrough(second, secondMoves);
    other.join();
    ASSERT_EQ(onThread, firstAlone) << "round " << round;
    ASSERT_EQ(onMain, secondAlone) << "round " << round;
  }
}

TEST(LevelGameFrames, TrapsTurnDeadlyOnTheirClock) {
  LevelSource level = levelFromPicture(30, R"(
#######
#@t...#
#######
)");
  {
    // Phases 0..3 are safe: a step onto the trap at once survives, and
    // standing there through the change to phase 4 kills.
    GameFrames frames = framesOf(level);
    // Phase 0 is safe, so the step onto the trap at once survives.
    EXPECT_EQ(frames.press(Dir::right), GameFrames::Result::ok);
    // Three changes bring phase 3 with the player still standing on the trap. The fourth change
    // brings phase 4 and kills.
    for (int phase = 1; phase <= 3; ++phase) EXPECT_EQ(frames.waitForTrapChange(), GameFrames::Result::ok);
    EXPECT_EQ(frames.trapPhase(), 3);
    EXPECT_EQ(frames.waitForTrapChange(), GameFrames::Result::died);
  }
  {
    // Arriving in phase 4 kills; in phase 8 the trap is safe again.
    GameFrames frames = framesOf(level);
    // After four changes the trap is in phase 4, so stepping onto it kills. After eight changes,
    // stepping onto it is safe.
    for (int phase = 1; phase <= 4; ++phase) frames.waitForTrapChange();
    EXPECT_EQ(frames.press(Dir::right), GameFrames::Result::died);
    GameFrames later = framesOf(level);
    for (int phase = 1; phase <= 8; ++phase) later.waitForTrapChange();
    EXPECT_EQ(later.press(Dir::right), GameFrames::Result::ok);
  }
  {
    // A step takes 0.407 s: the phase runs on while the player walks.
    GameFrames frames = framesOf(level);
    // Two steps take 814 ms: onto the trap and off it to (3,1). The phase has moved to 1, and the
    // time since that change is the 62 ms left past 752.
    frames.press(Dir::right);
    frames.press(Dir::right);
    EXPECT_EQ(frames.trapPhase(), 1);
    EXPECT_EQ(frames.msSinceTrapChange(), 814 - 752);
    // A position placed in the cycle goes on from its time there: 50 ms
    // into the step the phase changes, within a step frame's 5 ms.
    frames.placeAt(frames.position(), 3, 700);
    // The step goes from (3,1) to floor at (4,1), so the change to phase 4 during it does no harm.
    // About 407 - 50 = 357 ms pass after the change.
    EXPECT_EQ(frames.press(Dir::right), GameFrames::Result::ok);
    EXPECT_EQ(frames.trapPhase(), 4);
    EXPECT_NEAR(frames.msSinceTrapChange(), 407 - 50, 5);
  }
}

TEST(LevelGameFrames, BoxesGoOntoTrapsOnlyWhileTheyAreSafe) {
  LevelSource level = levelFromPicture(30, R"(
########
#@bt...#
########
)");
  // In phase 0 the box is pushed onto the trap and the player follows.
  GameFrames safe = framesOf(level);
  EXPECT_EQ(safe.press(Dir::right), GameFrames::Result::ok);
  EXPECT_TRUE(safe.pushed());
  GameFrames deadly = framesOf(level);
  // After four changes the trap is deadly, and the push is refused as no step.
  for (int phase = 1; phase <= 4; ++phase) deadly.waitForTrapChange();
  EXPECT_EQ(deadly.press(Dir::right), GameFrames::Result::noStep);
}

TEST(LevelMoves, ParsesTheMoveAlphabetAndRejectsTheRest) {
  std::string moves, error;
  // Spaces are dropped and '.' is kept as a move.
  EXPECT_TRUE(parseMoves("RRD .L U", moves, error));
  EXPECT_EQ(moves, "RRD.LU");
  // The error names the move's position, counted from 1: 'x' is move 3.
  EXPECT_FALSE(parseMoves("RRx", moves, error));
  EXPECT_NE(error.find("move 3"), std::string::npos) << error;
  EXPECT_FALSE(parseMoves("rr", moves, error)) << "lower case is not a move";
}

// The good picture, as level 5, shows no faults. Each case changes one code in it and looks for a
// phrase in the joined fault list. The same picture as level 30 has too few mugs.
TEST(LevelCheck, FindsFaultsOfForm) {
  const char* good = R"(
#############
#############
##@........##
##.........##
##..m.m.m..C#
##k........##
##.........##
##.........##
#############
#############
)";
  EXPECT_TRUE(checkLevel(levelFromPicture(5, good)).empty());
  struct Case {
    const char* name;
    int row, col, code;
    const char* expect;
  } cases[] = {
      {"a second start", 3, 3, codePlayerStart, "one player start"},
      {"no exit key", 5, 2, codeFloor, "no exit key"},
      {"a fourth mug", 6, 6, codeMug, "needs 3 mugs"},
      {"floor in the wall ring", 1, 5, codeFloor, "outside the field"},
      {"an unknown code", 3, 5, 92, "unknown code 92"},
      {"a deadly trap at the start", 3, 5, codeTrapDeadly, "starts deadly"},
      {"an emitter on a small level", 4, 0, codeEmitterRight, "outside the field"},
      {"a door inside the field", 3, 10, codeDoorClosedRight, "one exit door"},
      {"a pad that throws onto the edge", 7, 3, codePadDown, "onto the board's edge"},
      {"a four-digit code breaks the record", 3, 5, 1000, "unknown code"},
  };
  for (const Case& c : cases) {
    LevelSource level = levelFromPicture(5, good);
    // Codes are indexed by row first, then column.
    level.codes[c.row][c.col] = c.code;
    std::string all;
    for (const std::string& p : checkLevel(level)) all += p + "\n";
    EXPECT_NE(all.find(c.expect), std::string::npos) << c.name << ":\n" << all;
  }
  LevelSource full = levelFromPicture(30, good);
  std::string all;
  for (const std::string& p : checkLevel(full)) all += p + "\n";
  EXPECT_NE(all.find("needs 5 mugs"), std::string::npos) << all;
}

// The quick way takes 11 steps and leaves 2 of 54 cells taken. The tidiest way pushes the slider
// once, frees all 54, and takes longer. Replaying its moves must finish with the same points the
// search reported.
TEST(LevelSolver, FindsTheShortestFinishAndTheTidiestOne) {
  LevelSource level = levelFromPicture(3, sliderOrQuickWay);
  SolveReport r = solveLevel(level);
  ASSERT_TRUE(r.complete);
  ASSERT_TRUE(r.shortest.found);
  EXPECT_EQ(r.shortest.steps, 11);
  EXPECT_EQ(r.shortest.freeCells, 54 - 2);
  EXPECT_EQ(r.best.freeCells, 54);
  EXPECT_EQ(r.best.pushes, 1);
  EXPECT_EQ(r.best.points, 54 * 3 + 50);
  EXPECT_GT(r.best.steps, r.shortest.steps);
  EXPECT_EQ(r.mostMugs, 3);
  PlayResult played = playMoves(level, r.best.moves);
  EXPECT_TRUE(played.finished);
  EXPECT_EQ(played.summary.points, r.best.points);
}

TEST(LevelSolver, TrapLevelsAreSearchedWithTheirClock) {
  // The solution found must replay.
  LevelSource level = levelFromPicture(3, waitForTheTrap);
  // A level with a trap is searched on its clock, which sets timed.
  SolveReport r = solveLevel(level);
  ASSERT_TRUE(r.timed);
  ASSERT_TRUE(r.shortest.found);
  // The 9 steps include at least one wait for the trap's safe spell. The moves must finish in
  // replay with all 3 mugs.
  EXPECT_EQ(r.shortest.steps, 9);
  EXPECT_GE(r.shortest.waits, 1);
  PlayResult played = playMoves(level, r.shortest.moves);
  EXPECT_TRUE(played.finished) << played.fault;
  EXPECT_EQ(played.summary.mugs, 3);
}

TEST(LevelSolver, TwoThreadsFindWhatOneFinds) {
  // The trap levels are searched in the game's frames on the calling thread,
  // the others beside them: each report must land in its level's place.
  std::vector<LevelSource> levels = {
      levelFromPicture(3, sliderOrQuickWay), levelFromPicture(4, waitForTheTrap), levelFromPicture(5, R"(
#############
#############
##@..b.....##
##.m.......##
##...m..m.kC#
#############
)")};
  // The levels are searched with one worker and with two. Each report must equal that level's
  // report searched alone, compared through told. Matching place by place shows the reports come
  // back in the levels' order.
  std::vector<SolveReport> one = solveLevels(levels, 1), two = solveLevels(levels, 2);
  ASSERT_EQ(one.size(), levels.size());
  ASSERT_EQ(two.size(), levels.size());
  for (size_t i = 0; i < levels.size(); ++i) {
    EXPECT_EQ(told(one[i]), told(solveLevel(levels[i]))) << "level " << levels[i].number;
    EXPECT_EQ(told(two[i]), told(one[i])) << "level " << levels[i].number;
  }
  // The third level has a solution, and the trap level's shortest solution waits at least once.
  EXPECT_TRUE(one[2].shortest.found);
  EXPECT_GE(one[1].shortest.waits, 1);
}
