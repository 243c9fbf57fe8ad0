#include <gtest/gtest.h>

#include <array>

#include "platform/display.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "screens/controls.h"
#include "support/test_env.h"

TEST(HoverTargets, EveryBoundary) {
  struct Case {
    int x, y, target;
  } cases[] = {
      {659, 6, 101}, {658, 6, 0},   {659, 5, 0},   {659, 22, 0},  {745, 21, 101}, {746, 10, 0},
      {747, 6, 102}, {833, 21, 102}, {834, 10, 0}, {835, 6, 103}, {921, 21, 103}, {922, 21, 0},
      {69, 151, 1},  {147, 219, 1}, {148, 219, 0}, {68, 151, 0},  {69, 150, 0},   {69, 220, 0},
      {159, 151, 2}, {879, 599, 50}, {69, 331, 0}, {69, 351, 21}, {69, 350, 0},  {69, 241, 11},
      {69, 309, 11}, {69, 310, 0},  {879, 531, 50}, {958, 599, 0}, {69, 600, 0},  {0, 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(hoverTargetAt(c.x, c.y), c.target) << c.x << "," << c.y;
}

TEST(PollInput, MouseRunsOnePollBehindAndClicksNeedThePrimaryButtonAlone) {
  usePlatformForTests();
  input = InputSnapshot{};
  pollInput();  // the first poll copies the empty state
  EXPECT_EQ(input.prevMouseX, 0);
  platform.mouse.x = 700;
  platform.mouse.y = 10;
  platform.mouse.buttons = 1;
  pollInput();
  EXPECT_EQ(input.hoverTarget, 0);  // the pointer of the poll before
  EXPECT_FALSE(clicked(hoverHelpButton));
  platform.mouse.buttons = 3;
  pollInput();
  EXPECT_EQ(input.hoverTarget, hoverHelpButton);
  EXPECT_TRUE(clicked(hoverHelpButton));
  pollInput();
  EXPECT_EQ(input.prevMouseButtons, 3);
  EXPECT_FALSE(clicked(hoverHelpButton));  // both buttons: no click
  I_SetKey(ALLEGRO_KEY_F11, true);
  pollInput();
  EXPECT_TRUE(keyHeld(ALLEGRO_KEY_F11));
  I_SetKey(ALLEGRO_KEY_F11, false);
  pollInput();
  EXPECT_FALSE(keyHeld(ALLEGRO_KEY_F11));
}

// The picture scaled into windows of several shapes: the pointer maps to the
// picture pixel under it, and the bars around the picture hit nothing.
TEST(PointerMapping, WindowPixelsToPicturePixels) {
  struct Case {
    int windowW, windowH, x, y, pictureX, pictureY;
  } cases[] = {
      // the picture's own size: every pixel is itself, outside is nothing
      {1024, 768, 0, 0, 0, 0},        {1024, 768, 1023, 767, 1023, 767}, {1024, 768, 659, 6, 659, 6},
      {1024, 768, 1024, 5, -1, -1},   {1024, 768, -1, 5, -1, -1},        {1024, 768, 5, 768, -1, -1},
      // full screen at 1920 x 1080: 1.40625 x, bars of 240 left and right
      {1920, 1080, 239, 540, -1, -1}, {1920, 1080, 240, 0, 0, 0},        {1920, 1080, 960, 540, 512, 384},
      {1920, 1080, 1679, 1079, 1023, 767}, {1920, 1080, 1680, 540, -1, -1}, {1920, 1080, 0, 0, -1, -1},
      // a 1600 x 900 window: 1.171875 x, bars of 200
      {1600, 900, 199, 450, -1, -1},  {1600, 900, 200, 0, 0, 0},          {1600, 900, 1399, 899, 1023, 767},
      {1600, 900, 1400, 0, -1, -1},   {1600, 900, 972, 15, 659, 13},
      // taller than wide: bars above and below
      {1024, 1000, 500, 115, -1, -1}, {1024, 1000, 500, 116, 500, 0},    {1024, 1000, 500, 883, 500, 767},
      {1024, 1000, 500, 884, -1, -1},
      // twice the size, and smaller than the picture
      {2048, 1536, 1, 1, 0, 0},       {2048, 1536, 2047, 1535, 1023, 767}, {800, 600, 799, 599, 1023, 767},
      {800, 600, 400, 300, 512, 384},
      // an odd size: the picture keeps its exact shape, one spare pixel
      {1921, 1081, 240, 0, 0, 0},     {1921, 1081, 1680, 1080, -1, -1},
  };
  for (const Case& c : cases) {
    PicturePoint p = pictureFromWindow(c.x, c.y, c.windowW, c.windowH);
    EXPECT_EQ(p.x, c.pictureX) << c.windowW << "x" << c.windowH << " at " << c.x << "," << c.y;
    EXPECT_EQ(p.y, c.pictureY) << c.windowW << "x" << c.windowH << " at " << c.x << "," << c.y;
  }
}

TEST(PointerMapping, ThePictureFitsCentredWithItsShapeKept) {
  struct Case {
    int windowW, windowH;
    PictureFit fit;
  } cases[] = {
      {1024, 768, {0, 0, 1024, 768}},   {1920, 1080, {240, 0, 1440, 1080}}, {1600, 900, {200, 0, 1200, 900}},
      {2560, 1440, {320, 0, 1920, 1440}}, {1024, 1000, {0, 116, 1024, 768}},
  };
  for (const Case& c : cases) {
    PictureFit f = fitPicture(c.windowW, c.windowH);
    EXPECT_EQ((std::array<int, 4>{f.x, f.y, f.width, f.height}),
              (std::array<int, 4>{c.fit.x, c.fit.y, c.fit.width, c.fit.height}))
        << c.windowW << "x" << c.windowH;
  }
}
