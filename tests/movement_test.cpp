/*
 * Drives the play loop frame by frame with drawing off and checks the walking and pushing rules on
 * small boards built by standOn(picture(...)). Each test holds arrow keys through holdOnly, runs
 * frames, then reads the player's pixel position, the run state (step progress, pose row, carried
 * box, slide, door) and the sounds the fake platform recorded. A step moves one pixel per frame
 * for 82 frames, so most tests run 82 frames in all to see a step or push to its end. Cells (6,3)
 * and (7,3) lie to the right of the home cell.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "board/board.h"
#include "draw/sound_bank.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "screens/controls.h"
#include "support/play_fixture.h"

namespace {

// Any direction other than right, left and up maps to the down arrow, Dir::none included.
int arrowKey(Dir d) {
  switch (d) {
    case Dir::right: return ALLEGRO_KEY_RIGHT;
    case Dir::left: return ALLEGRO_KEY_LEFT;
    case Dir::up: return ALLEGRO_KEY_UP;
    default: return ALLEGRO_KEY_DOWN;
  }
}

// Names a direction for trace and failure messages; any value outside the four gives "none".
const char* dirName(Dir d) {
  switch (d) {
    case Dir::right: return "right";
    case Dir::left: return "left";
    case Dir::up: return "up";
    case Dir::down: return "down";
    default: return "none";
  }
}

// The rules run the same with or without drawing; these tests skip it.
class Movement : public PlayLoop {
 protected:
  void SetUp() override {
    PlayLoop::SetUp();
    platform.drawing = false;
  }

  // Releases every key first so keys from an earlier case or frame stay up, then presses the
  // listed arrows in order; the two-key test relies on that order to make the second key the later
  // one.
  void holdOnly(std::initializer_list<Dir> dirs) {
    I_ReleaseAllKeys();
    for (Dir d : dirs) I_SetKey(arrowKey(d), true);
  }

  Point player() const { return {board.playerX, board.playerY}; }
};

TEST_F(Movement, RightOntoFloorIsOneStepOf82FramesWithOneSoundAndTwelveWalkFrames) {
  standOn(picture({{homeCell, '@'}, {{6, 3}, '.'}, {{7, 3}, '.'}}));
  Point start = player();
  holdOnly({Dir::right});
  std::vector<int> walkFrames, expectedWalkFrames, stepSoundFrames;
  // One frame per pass, so the position can be checked after each: frame k has moved k pixels, and
  // frame 82 ends the step.
  for (int k = 1; k <= 82; ++k) {
    // The count of samples before this frame, so only sounds started in frame k are credited to
    // it.
    size_t before = platform.samplesPlayed.size();
    ASSERT_TRUE(frames(1));
    for (size_t i = before; i < platform.samplesPlayed.size(); ++i)
      if (platform.samplesPlayed[i].sample == sfxStep) stepSoundFrames.push_back(k);
    walkFrames.push_back(run.animFrame);
    // Worked: frames 1 to 7 expect walk frame 0, frame 8 expects 1, and frame 82 gives 81 / 7 =
    // 11, the last of twelve.
    expectedWalkFrames.push_back((k - 1) / 7);  // up at pixels 7, 14, ..., 77
    ASSERT_EQ(board.playerX, start.x + k) << "frame " << k;
  }
  EXPECT_EQ(walkFrames, expectedWalkFrames);
  EXPECT_EQ(stepSoundFrames, std::vector<int>{2});  // the frame after the first pixel
  // The step sound is the first sample played, so entry 0 holds its gain and speed.
  EXPECT_FLOAT_EQ(platform.samplesPlayed.at(0).gain, 0.8f);
  EXPECT_FLOAT_EQ(platform.samplesPlayed.at(0).speed, 1.0f);
  EXPECT_EQ(board.playerY, start.y);
  // After frame 82 the step is over: no progress, no direction, and pose row 0.
  EXPECT_EQ(run.stepProgress, 0);
  EXPECT_EQ(run.moveDir, Dir::none);
  EXPECT_EQ(run.poseRow, 0);

  // Still held: the next step starts in the very next frame.
  ASSERT_TRUE(frames(1));
  // One pixel into the second step: 83 pixels from the start.
  EXPECT_EQ(board.playerX, start.x + 83);
}

TEST_F(Movement, PushedBoxIsCarriedOneCellAheadAndPutDownAtPixel81) {
  standOn(picture({{homeCell, '@'}, {{6, 3}, 'b'}, {{7, 3}, '.'}}));
  holdOnly({Dir::right});
  for (int k = 1; k <= 82; ++k) {
    ASSERT_TRUE(frames(1));
    // The push pose, row 332, shows in every frame of the push, the last included.
    ASSERT_EQ(run.poseRow, 332) << "frame " << k;
    if (k <= 80) {
      // While carried, the box is written to neither cell; adding both object codes checks the two
      // cells at once.
      ASSERT_EQ(objectAt({6, 3}) + objectAt({7, 3}), 0) << "the box is in neither layer, frame " << k;
      // The carried box sits 82 pixels, one step, ahead of the player on the same row.
      ASSERT_EQ(run.carry.x, board.playerX + 82) << "frame " << k;
      ASSERT_EQ(run.carry.y, board.playerY);
    }
    // The box is put down at frame 81, one frame before the player's step ends at 82.
    if (k == 81) {
      EXPECT_EQ(objectAt({7, 3}), objBox);
      EXPECT_EQ(objectAt({6, 3}), objNone);
    }
  }
  EXPECT_EQ(player(), cellOrigin(6, 3));
  EXPECT_EQ(objectAt({7, 3}), objBox);
  EXPECT_FALSE(run.carry.active);
  EXPECT_EQ(timesPlayed(sfxPushStep), 1);
  EXPECT_EQ(timesPlayed(sfxStep), 0);
  // The push sound is the only sample, so entry 0 is it, at gain 0.5 where a plain step plays at
  // 0.8.
  EXPECT_FLOAT_EQ(platform.samplesPlayed.at(0).gain, 0.5f);
}

TEST_F(Movement, ABoxMovesOnlyOntoFloorPitWaterSafeTrapOrABeam) {
  struct Case {
    char beyond;
    bool moves;
  } cases[] = {
      {'.', true},  {'_', true},  {'o', true},  {'~', true},  {'t', true},  {'-', true},
      {'#', false}, {'b', false}, {'B', false}, {'s', false}, {'k', false}, {'6', false},
      {'m', false}, {'T', false}, {'g', false}, {'r', false}, {'C', false}, {'=', false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("beyond: ") + c.beyond);
    standOn(picture({{homeCell, '@'}, {{6, 3}, 'b'}, {{7, 3}, c.beyond}}));
    // Read once the picture is built, so the test can show afterwards that the push left the
    // cell's base code alone and, when blocked, its object too.
    int baseBeyond = baseAt({7, 3}), objectBeyond = objectAt({7, 3});
    // Emptied so a blocked push can be shown to play no sound at all.
    platform.samplesPlayed.clear();
    holdOnly({Dir::right});
    ASSERT_TRUE(frames(1));
    // One frame's press starts a push, which runs on with no key held: moving cases need 81 more
    // frames to reach 82, and blocked ones get 5 to show that nothing starts.
    I_ReleaseAllKeys();
    ASSERT_TRUE(frames(c.moves ? 81 : 5));
    // Moved or blocked, the player ends in the push pose.
    EXPECT_EQ(run.poseRow, 332);
    EXPECT_EQ(baseAt({7, 3}), baseBeyond) << "the cell beyond keeps its code";
    if (c.moves) {
      EXPECT_EQ(player(), cellOrigin(6, 3));
      EXPECT_EQ(objectAt({7, 3}), objBox);
    } else {
      EXPECT_EQ(player(), cellOrigin(homeCell.col, homeCell.row));
      EXPECT_EQ(objectAt({6, 3}), objBox);
      EXPECT_EQ(objectAt({7, 3}), objectBeyond);
      EXPECT_EQ(run.moveDir, Dir::none);
      EXPECT_TRUE(platform.samplesPlayed.empty());
    }
  }
}

TEST_F(Movement, WhatStandsAheadDecidesThePose) {
  struct Case {
    char ahead;
    Dir dir;
    int pose;  // -1: the pose stays as it was
  } cases[] = {
      {'=', Dir::right, -1},  {'=', Dir::left, 415}, {'=', Dir::up, 498}, {'=', Dir::down, 581},
      {'#', Dir::right, 332}, {'B', Dir::right, 332},  // the cage keeps its box out of reach
      {'x', Dir::up, 498},
  };
  // A pose no case expects, set before each try so a pose left alone can be told from a changed
  // one.
  constexpr int before = 83;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("ahead: ") + c.ahead + " going " + dirName(c.dir));
    // The cell one step in the case's direction; the cell beyond it is floor, so only the cell
    // ahead can block.
    Cell ahead = stepCell(homeCell, c.dir);
    standOn(picture({{homeCell, '@'}, {ahead, c.ahead}, {stepCell(homeCell, c.dir, 2), '.'}}));
    run.poseRow = before;
    holdOnly({c.dir});
    // Three frames are enough to start a step, and the player must still be home afterwards, so
    // every case here blocks.
    ASSERT_TRUE(frames(3));
    EXPECT_EQ(run.poseRow, c.pose < 0 ? before : c.pose);
    EXPECT_EQ(player(), cellOrigin(homeCell.col, homeCell.row));
    // The board's text form must show no '?' for any cell after the blocked try.
    EXPECT_EQ(boardToText(false).find('?'), std::string::npos);
    // Only the cage keeps an object ahead, its caged box; every other case leaves the cell ahead
    // without one.
    EXPECT_EQ(objectAt(ahead), c.ahead == 'B' ? objCagedBox : objNone);
  }
}

TEST_F(Movement, WithTwoKeysHeldTheLaterOneStepsAndNoBoxIsLost) {
  struct Case {
    const char* name;
    Dir first, second;
    char aheadFirst, aheadSecond;
    Cell playerEnds;
    std::vector<Cell> boxesEnd;
  } cases[] = {
      {"floor both ways", Dir::right, Dir::down, '.', '.', {5, 4}, {}},
      {"box right, floor down", Dir::right, Dir::down, 'b', '.', {5, 4}, {{6, 3}}},
      {"floor right, box down", Dir::right, Dir::down, '.', 'b', {5, 4}, {{5, 5}}},
      {"box right, box left", Dir::right, Dir::left, 'b', 'b', {4, 3}, {{6, 3}, {3, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    standOn(picture({{homeCell, '@'},
                     {stepCell(homeCell, c.first), c.aheadFirst},
                     {stepCell(homeCell, c.first, 2), '.'},
                     {stepCell(homeCell, c.second), c.aheadSecond},
                     {stepCell(homeCell, c.second, 2), '.'}}));
    // Both keys go down in the same frame, first then second, and the later one decides the step.
    holdOnly({c.first, c.second});
    ASSERT_TRUE(frames(1));
    I_ReleaseAllKeys();
    ASSERT_TRUE(frames(81));
    EXPECT_EQ(player(), cellOrigin(c.playerEnds.col, c.playerEnds.row));
    int boxes = 0;
    // Counting boxes over the whole object layer makes a lost or doubled box fail even when the
    // expected cells each hold one.
    for (int i = 0; i < layerSize; ++i) boxes += board.objectLayer[i] == objBox;
    EXPECT_EQ(boxes, static_cast<int>(c.boxesEnd.size()));
    for (Cell b : c.boxesEnd) EXPECT_EQ(objectAt(b), objBox) << b.col << "," << b.row;
  }
}

// A push decided in a frame whose tick does not come has not begun: the next
// frame's keys decide again, and the box and the direction go together.
TEST_F(Movement, APushWhoseFirstTickIsLateGoesOnOrDoesNotHappenAtAll) {
  struct Case {
    const char* what;
    std::vector<Dir> heldNext;  // keys in the second frame
    Cell playerEnds, boxEnds;
  } cases[] = {
      {"the key held on", {Dir::right}, {6, 3}, {7, 3}},
      {"the key let go", {}, homeCell, {6, 3}},
      {"another key, towards floor", {Dir::down}, {5, 4}, {6, 3}},
      {"another key, towards a wall", {Dir::up}, homeCell, {6, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    standOn(picture({{homeCell, '@'}, {{6, 3}, 'b'}, {{7, 3}, '.'}, {{5, 4}, '.'}}));
    run.playerClock = platform.clockNow;  // no tick in the first frame
    holdOnly({Dir::right});
    ASSERT_TRUE(frames(1));
    // The push is chosen and the box lifted into the carry, yet no pixel has moved.
    ASSERT_EQ(run.stepProgress, 0);
    ASSERT_TRUE(run.carry.active);
    I_ReleaseAllKeys();
    // The second frame's keys decide again: the same key goes on with the push, no key or a key
    // towards a wall puts the box back, and a key towards open floor walks there instead.
    for (Dir d : c.heldNext) I_SetKey(arrowKey(d), true);
    ASSERT_TRUE(frames(1));
    I_ReleaseAllKeys();
    ASSERT_TRUE(frames(100));
    EXPECT_EQ(player(), cellOrigin(c.playerEnds.col, c.playerEnds.row));
    EXPECT_EQ(objectAt(c.boxEnds), objBox);
    int boxes = 0;
    for (int i = 0; i < layerSize; ++i) boxes += board.objectLayer[i] == objBox;
    // Exactly one box in every case: the one lifted in the first frame is never lost.
    EXPECT_EQ(boxes, 1);
  }
}

TEST_F(Movement, NeighboursOutsideTheArraysAreWalls) {
  // Column 0 is where the arrays start: a box there cannot go further left.
  standOn(picture({{{1, 3}, '@'}, {{0, 3}, 'b'}}));
  holdOnly({Dir::left});
  // The blocked try still turns the player, to pose row 415, though nothing moves.
  ASSERT_TRUE(frames(3));
  EXPECT_EQ(player(), cellOrigin(1, 3));
  EXPECT_EQ(run.poseRow, 415);
  EXPECT_EQ(objectAt({0, 3}), objBox);

  // A player moved off the board (as after a death) reads column -1 and row -1.
  standOn(picture({}));
  // Far off the board, left and up read neighbours outside the arrays, which block like walls.
  board.playerX = board.playerY = -99;
  for (Dir d : {Dir::left, Dir::up}) {
    holdOnly({d});
    ASSERT_TRUE(frames(2));
    EXPECT_EQ(player(), (Point{-99, -99})) << dirName(d);
    EXPECT_EQ(run.poseRow, 332 + walkRow(d)) << dirName(d);
  }
}

TEST_F(Movement, ArrivingOnAMugOrTheExitKeyCountsTheMugOrOpensTheDoor) {
  standOn(picture({{homeCell, '@'}, {{6, 3}, 'm'}, {{7, 3}, 'k'}, {{8, 3}, 'C'}}));
  // A door is present at (8,3), so the exit key has one to open.
  run.door.present = true;
  run.door.col = 8, run.door.row = 3, run.door.kind = codeDoorClosedRight;
  holdOnly({Dir::right});
  ASSERT_TRUE(frames(81));
  // After 81 frames the player has not yet arrived on the mug.
  EXPECT_EQ(run.attemptMugs, 0) << "counted on arrival, not before";
  ASSERT_TRUE(frames(1));
  EXPECT_EQ(run.attemptMugs, 1);
  board.baseLayer[cellIndex(6, 3)] = codeFloor;  // what collecting leaves
  // The second step, onto the key: the door stays closed until the arrival frame, then becomes
  // codeDoorRight and starts opening.
  ASSERT_TRUE(frames(81));
  EXPECT_EQ(baseAt({8, 3}), codeDoorClosedRight);
  ASSERT_TRUE(frames(1));
  EXPECT_EQ(baseAt({8, 3}), codeDoorRight);
  EXPECT_TRUE(run.door.opening);
  EXPECT_EQ(run.attemptMugs, 1);
}

TEST_F(Movement, WithoutADoorTheExitKeyLeavesTheLastLevelsDoorCellAlone) {
  standOn(picture({{homeCell, '@'}, {{6, 3}, 'k'}}));
  // The door record still names a cell, but present is false, so that cell must not be touched.
  run.door.present = false;
  run.door.col = 7, run.door.row = 3, run.door.kind = codeDoorClosedLeft;  // the level before's
  holdOnly({Dir::right});
  ASSERT_TRUE(frames(82));
  EXPECT_EQ(baseAt({7, 3}), 21);
  EXPECT_FALSE(run.door.opening);
}

}  // namespace

// A moving slider is in neither layer, so nothing on the board stops a box
// from being pushed where the slider comes to rest: one of the two was lost.
TEST_F(Movement, ABoxAndAMovingSliderNeverEndInOneCell) {
  struct Case {
    const char* what;
    int slideFromRow;  // the slider moves down column 7 from this row...
    int slidPixels;    // ...this far already
    Cell box, slider;  // where each lies at the end
  } cases[] = {
      // It would slide into (7,3) while the box is carried there.
      {"slider bound for the box's cell", 1, 0, {7, 3}, {7, 2}},
      // It is already entering (7,3) when the push would begin.
      {"slider entering the box's cell", 2, 30, {6, 3}, {7, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    standOn(picture({{homeCell, '@'}, {{6, 3}, 'b'}, {{7, 3}, '.'}, {{7, 2}, '.'}, {{7, 1}, '.'}}));
    // Slider state is set by hand: moving down from the case's row, slidPixels along already, its
    // clock at now so its ticks count from this moment.
    Point from = cellOrigin(7, c.slideFromRow);
    run.slide.active = true;
    run.slide.dir = Dir::down;
    run.slide.x = from.x;
    run.slide.y = from.y + c.slidPixels;
    run.slide.progress = c.slidPixels;
    run.slide.clock = platform.clockNow;
    holdOnly({Dir::right});
    // 300 frames give both the push and the slide time to end.
    for (int k = 0; k < 300; ++k) {
      platform.clockNow += 0.004;  // frames of 5 ms: the slider ticks in each
      ASSERT_TRUE(frames(1));
    }
    // Both motions end in different cells: in the first case the box takes (7,3) and the slider
    // stops above it at (7,2); in the second the slider takes (7,3) and the box is never pushed.
    EXPECT_FALSE(run.slide.active);
    EXPECT_EQ(objectAt(c.box), objBox);
    EXPECT_EQ(objectAt(c.slider), objSlider);
  }
}
