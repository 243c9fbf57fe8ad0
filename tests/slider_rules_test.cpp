// Sliders: how far a pushed slider goes, at what pace, and where it sinks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/board.h"
#include "board/rules.h"
#include "draw/sound_bank.h"
#include "platform/platform.h"
#include "support/board_text.h"
#include "support/rule_board.h"

namespace {

class SliderRules : public RuleTest {};

// The slider's tick as the step takes it, its sounds played.
void slideTick(Slide& slide, int stepProgress) {
  RuleSounds heard;
  advanceSlide(board, slide, stepProgress, platform.clockNow, heard);
  playCues(heard);
}

// A slider pushed off a cell, moved frame by frame.
struct PushedSlider : Slide {
  // Takes the slider off the board at `from`, as a push does.
  PushedSlider(Cell from, Dir d) : Slide{true, d, 0, 0, 0, 0.0} {
    setObject(from, objNone);
    Point p = cellOrigin(from.col, from.row);
    x = p.x;
    y = p.y;
    clock = platform.clockNow;
  }

  // One frame of a step (0.005 s); false once the slide is over.
  bool frame(int stepProgress = 0) {
    platform.clockNow += 0.005;
    slideTick(*this, stepProgress);
    return active;
  }

  int run(int stepProgress = 0) {
    int frames = 1;
    while (frame(stepProgress) && frames < 5000) ++frames;
    EXPECT_LT(frames, 5000) << "slide never ends";
    return frames;
  }
};

TEST_F(SliderRules, SliderStopsBeforeWhatIsNotFreeAndPassesWhatIs) {
  struct Case {
    const char* before;
    const char* after;
    int slideSounds;  // one per cell left over floor, pit or safe trap
  } cases[] = {
      {"#s....#", "#....s#", 4},           // wall
      {"#s..b..", "#..sb..", 2},           // another thing
      {"#s..T..", "#..sT..", 2},           // deadly trap
      {"#s..k..", "#..sk..", 2},           // exit key
      {"#s..m..", "#..sm..", 2},           // mug
      {"#s.9...", "#.s9...", 1},           // open door
      {"#s-ot_.#", "#.-ot_s#", 5},         // beam mark, pit, safe trap, filled water
      {"#sb", "#sb", 0},                   // blocked from the start
  };
  for (const Case& c : cases) {
    setBoardFromText(rows({c.before}));
    platform.samplesPlayed.clear();
    PushedSlider slide({1, 1}, Dir::right);
    slide.run();
    EXPECT_EQ(rowText(1), padded(c.after)) << c.before;
    EXPECT_EQ(slide.dir, Dir::none);
    EXPECT_EQ(count(sfxSlide), c.slideSounds) << c.before;
    for (const PlayedSample& s : platform.samplesPlayed) {
      EXPECT_FLOAT_EQ(s.gain, 0.7f);
      EXPECT_FLOAT_EQ(s.speed, 1.2f);
    }
  }
}

TEST_F(SliderRules, SliderSinksIntoWaterAndSplashesOnlyGoingRightOrDown) {
  const std::string picture = rows({
      "###~#########",
      "###.#########",
      "#~.s.~#######",
      "###.#########",
      "###~#########",
  });
  struct Case {
    Dir dir;
    Cell water;
    bool walking;  // the player is in the middle of a step meanwhile
    int splashes;
  } cases[] = {
      {Dir::right, {5, 3}, false, 1}, {Dir::down, {3, 5}, false, 1}, {Dir::left, {1, 3}, false, 0},
      {Dir::up, {3, 1}, false, 0},    {Dir::right, {5, 3}, true, 1}, {Dir::up, {3, 1}, true, 0},
  };
  for (const Case& c : cases) {
    setBoardFromText(picture);
    setObject({3, 3}, objSlider);
    platform.samplesPlayed.clear();
    PushedSlider slide({3, 3}, c.dir);
    slide.run(c.walking ? 40 : 0);
    SCOPED_TRACE(static_cast<int>(c.dir));
    EXPECT_EQ(baseAt(c.water), codeFilledWater);
    EXPECT_EQ(objectAt(c.water), objNone);
    EXPECT_EQ(slide.progress, 0);
    EXPECT_EQ(count(sfxSplash), c.splashes);
    EXPECT_EQ(count(sfxSlide), 2);
    for (int i = 0; i < layerSize; ++i) EXPECT_NE(board.objectLayer[i], objSlider) << "slider left behind at " << i;
  }
}

TEST_F(SliderRules, SliderGainsAPixelEveryFifthTickWhileThePlayerWalks) {
  for (bool walking : {false, true}) {
    setBoardFromText(rows({"#s.....#"}));
    PushedSlider slide({1, 1}, Dir::right);
    int start = slide.x;
    std::vector<int> moved;
    for (int t = 1; t <= 82; ++t) {
      slide.frame(walking ? 10 : 0);
      moved.push_back(slide.x - start);
    }
    if (walking) {
      EXPECT_EQ(moved[4], 6);     // 6 pixels in 5 ticks
      EXPECT_EQ(moved[65], 82);   // a whole cell in 66 ticks
    } else {
      EXPECT_EQ(moved[4], 5);
      EXPECT_EQ(moved[81], 82);
    }
  }
}

TEST_F(SliderRules, SliderTicksAtMostOncePerThreeMilliseconds) {
  setBoardFromText(rows({"#s.....#"}));
  PushedSlider slide({1, 1}, Dir::right);
  int start = slide.x;
  platform.clockNow += 0.0031;
  slideTick(slide, 0);
  slideTick(slide, 0);
  platform.clockNow += 0.002;
  slideTick(slide, 0);
  EXPECT_EQ(slide.x - start, 1);
  platform.clockNow += 0.0011;
  slideTick(slide, 0);
  EXPECT_EQ(slide.x - start, 2);
}

TEST_F(SliderRules, SliderLeavingTheArraysMeetsAWall) {
  // Floor in column 0: the slider ends in column 0 instead of reading
  // memory left of the board.
  setBoardFromText(rows({"..s##"}));
  PushedSlider slide({2, 1}, Dir::left);
  EXPECT_LT(slide.run(), 1000);
  EXPECT_EQ(objectAt({0, 1}), objSlider);
}

}  // namespace
