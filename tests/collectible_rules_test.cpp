// Mugs and keys: when they are heard and when they leave the board.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/board.h"
#include "board/rules.h"
#include "draw/sound_bank.h"
#include "platform/platform.h"
#include "play/board_events.h"
#include "support/board_text.h"
#include "support/rule_board.h"

namespace {

// RuleTest used as it stands; each test sets its own board from a picture.
class CollectibleRules : public RuleTest {};

TEST_F(CollectibleRules, MugIsHeardAtPixelThirtyAndClearedOnArrivalFromEveryDirection) {
  const std::string picture = rows({
      "#############",
      "#####.#######",
      "####.m.######",
      "#####.#######",
  });
  struct Case {
    Cell from;
    Dir dir;
    int firstPictureFrame;  // the collect picture runs while cellOf is the mug's
  } cases[] = {
      {{4, 3}, Dir::right, 20},
      {{5, 2}, Dir::down, 20},
      {{6, 3}, Dir::left, 63},
      {{5, 4}, Dir::up, 63},
  };
  // Each case starts on a neighbour of the mug at (5,3) and walks one cell into it; walk runs the
  // lambda once per pixel p and returns the pixel each sample was heard at.
  for (const Case& c : cases) {
    setBoardFromText(picture);
    platform.samplesPlayed.clear();
    std::vector<int> pictureFrames;
    int codeAt81 = -1;
    HeardAt heard = walk(c.from, c.dir, [&](int p) {
      double t = platform.clockNow;
      runCollecting(board, p, c.dir);
      // runCollecting rests the platform clock while it shows a collect picture, so a clock that
      // moved during the call marks p as a picture frame.
      if (platform.clockNow > t) pictureFrames.push_back(p);  // each picture frame rests 2 ms
      if (p == 81) codeAt81 = baseAt({5, 3});
    });
    SCOPED_TRACE(static_cast<int>(c.dir));
    ASSERT_EQ(heard.count(sfxPickUp), 1u);
    EXPECT_EQ(heard.find(sfxPickUp)->second, 30);
    EXPECT_FLOAT_EQ(platform.samplesPlayed[0].gain, 0.8f);
    EXPECT_FLOAT_EQ(platform.samplesPlayed[0].speed, 0.9f);
    // At pixel 81 the mug is still in the base layer; it becomes floor only once the walk has
    // arrived.
    EXPECT_EQ(codeAt81, codeMug);
    EXPECT_EQ(baseAt({5, 3}), codeFloor);
    ASSERT_FALSE(pictureFrames.empty());
    // The picture starts when cellOf reaches the mug's cell, pixel 20 moving right or down and 63
    // moving left or up, the same turn points CellGeometry checks, and runs to pixel cellSize.
    EXPECT_EQ(pictureFrames.front(), c.firstPictureFrame);
    EXPECT_EQ(pictureFrames.back(), cellSize);
  }
}

TEST_F(CollectibleRules, ExitKeyChimesAtThirtyAndEightyOne) {
  for (Dir d : {Dir::right, Dir::left}) {
    setBoardFromText(rows({"#.k.#"}));
    platform.samplesPlayed.clear();
    Cell from = d == Dir::right ? Cell{1, 1} : Cell{3, 1};
    HeardAt heard = walk(from, d, [d](int p) { runCollecting(board, p, d); });
    // Exactly two samples are played, the key chime first and the door chime second, so index 0 is
    // the key and index 1 the door.
    ASSERT_EQ(platform.samplesPlayed.size(), 2u);
    EXPECT_EQ(heard.find(sfxKeyChime)->second, 30);
    EXPECT_EQ(heard.find(sfxDoorChime)->second, 81);
    EXPECT_FLOAT_EQ(platform.samplesPlayed[0].speed, 0.8f);
    EXPECT_FLOAT_EQ(platform.samplesPlayed[1].gain, 1.0f);
    EXPECT_FLOAT_EQ(platform.samplesPlayed[1].speed, 0.4f);
    EXPECT_EQ(baseAt({2, 1}), codeFloor);
  }
}

TEST_F(CollectibleRules, CageKeyRemovesEveryCageAtPixelThirty) {
  setBoardFromText(rows({
      "#.g.x#",
      "#B...#",
      "#...B#",
  }));
  // Pictures taken at pixels 29 and 30 bracket the moment the cage key acts.
  std::string at29, at30;
  HeardAt heard = walk({1, 1}, Dir::right, [&](int p) {
    runCollecting(board, p, Dir::right);
    if (p == 29) at29 = boardToText(false);
    if (p == 30) at30 = boardToText(false);
  });
  EXPECT_NE(at29.find('x'), std::string::npos);
  EXPECT_EQ(at30.find('x'), std::string::npos);
  EXPECT_EQ(at30.find('B'), std::string::npos);
  // 'B' leaves the picture because the cage base under each box is cleared, while the box itself
  // stays in the object layer as objCagedBox.
  EXPECT_EQ(objectAt({1, 2}), objCagedBox);  // the boxes stay, now on floor
  EXPECT_EQ(baseAt({1, 2}), codeFloor);
  EXPECT_EQ(baseAt({2, 1}), codeFloor);
  ASSERT_EQ(heard.count(sfxPickUp), 1u);
  EXPECT_EQ(heard.find(sfxPickUp)->second, 30);
  EXPECT_FLOAT_EQ(platform.samplesPlayed[0].gain, 0.6f);
  EXPECT_FLOAT_EQ(platform.samplesPlayed[0].speed, 1.3f);
}

// The exit door slides open a pixel at a time, never back, until the whole
// cell is open; then the opening is over for good.
TEST(DoorOpening, TheDoorSlidesOpenSteadilyOnceAndStops) {
  Door door{};
  door.opening = true;
  std::vector<int> offsets;
  // The cap on calls turns a door that never finishes into a failed assertion instead of a hung
  // test.
  while (door.opening && offsets.size() < 100000) {
    advanceDoorOpening(door);
    offsets.push_back(door.offset);
  }
  ASSERT_FALSE(door.opening) << "the door never finishes opening";
  // The call that clears opening also sets offset back to 0, which would break the steady-slide
  // checks below.
  offsets.pop_back();  // the call that ended it
  ASSERT_FALSE(offsets.empty());
  EXPECT_EQ(offsets.front(), 0);
  EXPECT_EQ(offsets.back(), 82) << "the door stops short of the whole cell";
  for (size_t i = 1; i < offsets.size(); ++i) {
    ASSERT_GE(offsets[i], offsets[i - 1]) << "slides back at call " << i;
    ASSERT_LE(offsets[i], offsets[i - 1] + 1) << "jumps at call " << i;
  }
  // Further calls on a finished door must keep opening false and offset at 0.
  for (int i = 0; i < 100; ++i) advanceDoorOpening(door);
  EXPECT_FALSE(door.opening) << "an opening that is over starts again";
  EXPECT_EQ(door.offset, 0);
}

}  // namespace
