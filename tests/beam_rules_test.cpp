// Beams: which cells an emitter marks, and when the marks are rebuilt.
#include <gtest/gtest.h>

#include <string>

#include "board/board.h"
#include "board/rules.h"
#include "platform/platform.h"
#include "support/board_text.h"
#include "support/rule_board.h"

namespace {

// A short picture as boardToText prints it.
std::string normalised(const std::string& text) {
  setBoardFromText(text);
  return boardToText(false);
}

// Each test runs the beams on a clock of its own, started with the test.
class BeamRules : public RuleTest {
 protected:
  void SetUp() override {
    RuleTest::SetUp();
    beams_.clock = platform.clockNow;
  }

  void rebuildBeams(int stepProgress = 0, bool carrying = false) {
    updateBeams(board, beams_, stepProgress, carrying, platform.clockNow);
  }

 private:
  Animation beams_{};
};

TEST_F(BeamRules, EmittersMarkTheirBeamsUpToTheFirstObstacle) {
  struct Case {
    const char* name;
    std::string before;
    std::string after;
  } cases[] = {
      {"50 up to a wall", rows({"E......#"}), rows({"E------#"})},
      {"50 up to a box", rows({"E..b...#"}), rows({"E--b...#"})},
      {"50 and 52 meet", rows({"E...........G"}), rows({"E-----------G"})},
      {"50 and 52 stop together at a box", rows({"E..b........G"}), rows({"E--b......--G"})},
      {"52 passes a mug, keys and a pad unmarked", rows({"#.m.kg.r....G"}), rows({"#-m-kg-r----G"})},
      {"52 stops at a wall", rows({"#...#.......G"}), rows({"#...#-------G"})},
      {"50 outside column 0 fires nothing", rows({"#..E...#"}), rows({"#..E...#"})},
      {"52 outside column 12 fires nothing", rows({"#...G...#"}), rows({"#...G...#"})},
      {"marks of a beam no longer there go", rows({"#.--..#"}), rows({"#.....#"})},
      {"a column beam crosses a row beam", R"(
          ####F########
          #...........#
          E...........#
          #...........#
          #...b.......#)",
       R"(
          ####F########
          #...|.......#
          E---|-------#
          #...|.......#
          #...b.......#)"},
      {"51 and 53 stop together at a box", R"(
          ##F
          ##.
          ##.
          ##.
          ##b
          ##.
          ##.
          ##.
          ##.
          ##H)",
       R"(
          ##F
          ##|
          ##|
          ##|
          ##b
          ##.
          ##|
          ##|
          ##|
          ##H)"},
  };
  for (const Case& c : cases) {
    std::string want = normalised(c.after);
    setBoardFromText(c.before);
    rebuildBeams();
    EXPECT_EQ(boardToText(false), want) << c.name;
  }
}

TEST_F(BeamRules, NearEmittersMarkCollectiblesAndDeadlyTrapsFarOnesOnlyTraps) {
  // 50 and 51 mark every cell they pass; 52 and 53 only floor-like cells
  // and deadly traps, so their beams neither show nor kill over a mug.
  setBoardFromText(rows({"E.m.T.#", "#.m.T.......G"}));
  rebuildBeams();
  EXPECT_EQ(objectAt({2, 1}), objBeamH);
  EXPECT_EQ(objectAt({4, 1}), objBeamH);
  EXPECT_EQ(objectAt({2, 2}), objNone);
  EXPECT_EQ(objectAt({4, 2}), objBeamH);
  EXPECT_EQ(objectAt({5, 2}), objBeamH);
}

TEST_F(BeamRules, BeamMarksStayFrozenDuringAStepAndAreAddedToFromPixel81) {
  setBoardFromText(rows({"E......#"}));
  rebuildBeams();
  // Something moves into the path while the player walks.
  setObject({3, 1}, objBox);
  struct Step {
    int stepProgress;
    int carrying;
    const char* row;
  } steps[] = {
      {40, 0, "E--b---#"},  // frozen
      {80, 1, "E--b---#"},
      {81, 0, "E--b---#"},  // rebuilt without clearing: the old marks stay
      {82, 0, "E--b---#"},
      {0, 1, "E--b---#"},   // at rest but carrying: still no clearing
      {0, 0, "E--b...#"},   // at rest: cleared and rebuilt
  };
  for (const Step& s : steps) {
    rebuildBeams(s.stepProgress, s.carrying);
    EXPECT_EQ(rowText(1), padded(s.row)) << s.stepProgress;
  }
  // Taking the box away at pixel 81 reopens the path at once.
  setObject({3, 1}, objNone);
  rebuildBeams(81, false);
  EXPECT_EQ(rowText(1), padded("E------#"));
}

}  // namespace
