/*
 * Checks how the game picks its ending after the last level and what each ending does to progress,
 * saved files, sound and the picture. `finalSequenceFor` maps a star total and a level to one of
 * three sequences. The `FinalScreen` fixture starts every test from a finished campaign with all
 * stars. Each test then changes that setup, calls `runFinalScreen` and inspects the results.
 * Holding Enter in the setup keeps the final wait from blocking a test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <allegro5/allegro_primitives.h>

#include "data/progress.h"
#include "draw/assets.h"
#include "draw/draw.h"
#include "draw/screen_surface.h"
#include "draw/sound_bank.h"
#include "platform/display.h"
#include "platform/platform.h"
#include "play/game.h"
#include "screens/screens.h"
#include "support/test_level.h"
#include "support/screen_driver.h"

// Exactly 50 stars give the all-stars ending at level 50 or 51. Fewer stars give the plain ending
// only at level 51, and only the wait below it. A 51st star gives only the wait.
TEST(FinalChoice, EveryRowOfTheTable) {
  struct Case {
    int stars, level;
    FinalSequence expected;
  } cases[] = {
      {50, 51, FinalSequence::allStars}, {50, 50, FinalSequence::allStars}, {49, 51, FinalSequence::plain},
      {0, 51, FinalSequence::plain},     {49, 50, FinalSequence::waitOnly}, {12, 3, FinalSequence::waitOnly},
      {51, 51, FinalSequence::waitOnly},
  };
  for (const Case& c : cases) EXPECT_EQ(finalSequenceFor(c.stars, c.level, 50), c.expected) << c.stars << "/" << c.level;
}

class FinalScreen : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // Every test begins from the same finished campaign, and later tests change single fields of
    // it.
    lastLevelFinishedWithAllStars();
  }

  // Level 50 just finished with all five mugs, as the campaign level.
  void lastLevelFinishedWithAllStars() {
    // Level 51 is one past the last; the unlocked and campaign levels stay at 50.
    game.currentLevel = 51;
    game.unlockedLevel = game.campaignLevel = 50;
    game.levelLoaded = false;
    // The comma operator sets both the best mugs and the star for each of the 50 levels.
    for (int n = 1; n <= 50; ++n) progress.bestMugs[n] = mugsInLevel(n), progress.starTaken[n] = 1;
    progress.playSeconds = 7200;
    I_SetKey(ALLEGRO_KEY_ENTER, true);  // ends the final wait at its first pass
  }

  // Counts how many times sample `s` appears in the platform's record of played samples.
  int samplesOf(Sfx s) const {
    return static_cast<int>(std::count_if(platform.samplesPlayed.begin(), platform.samplesPlayed.end(),
                                          [s](const PlayedSample& p) { return p.sample == s; }));
  }
};

TEST_F(FinalScreen, AllStarsEndingClearsAndSavesAFreshStartAtTheLastLevel) {
  // The music time is measured from here on the platform clock, which is why the tolerance below
  // can be as tight as 1e-6.
  double start = platform.clockNow;
  runFinalScreen(board);
  EXPECT_EQ(mugTotal(), 0);
  EXPECT_EQ(starTotal(), 0);
  EXPECT_EQ(progress.playSeconds, 0);
  EXPECT_EQ(game.currentLevel, 50);
  EXPECT_EQ(game.unlockedLevel, 50);
  EXPECT_EQ(game.campaignLevel, 50);
  EXPECT_FALSE(game.levelLoaded);
  // The all-stars ending writes both progress files back as 51 zeros.
  EXPECT_EQ(fileNumbers(media, "dataB.txt"), std::vector<int>(51, 0));
  EXPECT_EQ(fileNumbers(media, "dataC.txt"), std::vector<int>(51, 0));
  EXPECT_EQ(storedUnlockedLevel(media), 50);
  // The music starts once, after the frame of step 20 and its sleep.
  ASSERT_EQ(samplesOf(sfxMusic), 1);
  auto music = std::find_if(platform.samplesPlayed.begin(), platform.samplesPlayed.end(),
                            [](const PlayedSample& p) { return p.sample == sfxMusic; });
  EXPECT_NEAR(music->time - start, 2.1, 1e-6);
  EXPECT_FLOAT_EQ(music->gain, 0.8f);
}

// The all-stars picture builds up over the last picture shown. Blended in 8
// bits, the ground stopped short of its colour by a different amount under
// each colour left behind, so the old picture still showed through.
TEST_F(FinalScreen, TheAllStarsPictureEndsWhereItsSumSaysOnEveryKindOfDisplay) {
  struct Quarter {
    int x, y, r, g, b;
  } quarters[] = {{0, 0, 20, 160, 90}, {512, 0, 250, 250, 250}, {0, 384, 0, 0, 0}, {512, 384, 200, 30, 230}};
  // Ground of the picture (45, 45, 45), away from the drawing and the texts.
  const int ground[][2] = {{50, 50}, {980, 50}, {512, 40}, {50, 720}, {980, 720}};
  // `keep` and `reach` are the closed form of 105 blends. Each blend keeps 226/255 of the pixel
  // and adds 30/255 of the ground's 45. This gives keep ≈ 3e-6, so the old quarter all but
  // vanishes, and reach ≈ 30/29 ≈ 1.034, so every channel should end near 46.6.
  double keep = std::pow(1.0 - 29 / 255.0, 105);
  double reach = (30 / 255.0) * (1.0 - keep) / (29 / 255.0);
  struct Kind {
    const char* what;
    int width, height;
    bool losesBackBuffer;
  } kinds[] = {
      {"display that keeps its back buffer", 1024, 768, false},
      {"display that loses it", 1024, 768, true},
      {"window of another size, the picture scaled", 1600, 900, false},
  };
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.what);
    lastLevelFinishedWithAllStars();
    // Only resizes when the window is not already the size this kind needs.
    if (displayWidth() != kind.width) {
      ASSERT_TRUE(al_resize_display(gameDisplay(), kind.width, kind.height));
    }
    I_FlipDisplay();  // takes the new size
    // The picture is drawn off-screen exactly when the window is not 1024 wide.
    ASSERT_EQ(pictureOffScreen(), kind.width != 1024);
    setSurfaceMode(kind.losesBackBuffer ? SurfaceMode::copy : SurfaceMode::backBuffer);
    targetPicture();
    for (const Quarter& q : quarters)
      al_draw_filled_rectangle(q.x, q.y, q.x + 512, q.y + 384, al_map_rgb(q.r, q.g, q.b));
    // Set only for the run itself and cleared after, so the next kind does not inherit a lost back
    // buffer.
    platform.loseBackBuffer = kind.losesBackBuffer;
    runFinalScreen(board);
    platform.loseBackBuffer = false;
    std::vector<uint8_t> pixels = pixelsOf(framePicture());
    for (const auto& p : ground) {
      // x ≥ 512 adds 1 and y ≥ 384 adds 2, matching the order of `quarters`. For example, (980,
      // 720) picks index 3, the (200, 30, 230) quarter.
      const Quarter& q = quarters[(p[0] >= 512 ? 1 : 0) + (p[1] >= 384 ? 2 : 0)];
      const int start[3] = {q.r, q.g, q.b};
      for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(pixels[(p[1] * 1024 + p[0]) * 4 + k], keep * start[k] + reach * 45, 1.01)
            << "at " << p[0] << "," << p[1] << ", channel " << k;
    }
  }
  // Restores the standard size for the tests that follow.
  al_resize_display(gameDisplay(), 1024, 768);
  I_FlipDisplay();
}

TEST_F(FinalScreen, PlainEndingKeepsTheProgressAndWritesNothing) {
  // One star fewer makes the plain ending.
  progress.starTaken[17] = 0;
  progress.bestMugs[30] = 2;
  std::string savedB = media.read("dataB.txt"), savedC = media.read("dataC.txt");
  runFinalScreen(board);
  EXPECT_EQ(starTotal(), 49);
  EXPECT_EQ(mugTotal(), 207);
  EXPECT_EQ(progress.playSeconds, 7200);
  EXPECT_EQ(game.currentLevel, 50);
  EXPECT_EQ(game.unlockedLevel, 50);
  EXPECT_EQ(game.campaignLevel, 50);
  EXPECT_EQ(media.read("dataB.txt"), savedB);
  EXPECT_EQ(media.read("dataC.txt"), savedC);
  EXPECT_EQ(samplesOf(sfxMusic), 0);
}

TEST_F(FinalScreen, TheSummaryStandsOverTheLastLevelNotOnePastIt) {
  progress.starTaken[17] = 0;
  game.currentLevel = 50;
  // The summary drawn at level 50 is the reference that the run from level 51 must reproduce.
  enterScreenTransition(board);
  std::vector<uint8_t> atTheLastLevel = pixelsOf(assets.canvasB);
  game.currentLevel = 51;
  runFinalScreen(board);
  EXPECT_EQ(pixelsOf(assets.canvasB) == atTheLastLevel, true);
}

TEST_F(FinalScreen, AFiftyFirstStarStillSettlesTheCampaignAtTheLastLevel) {
  // The spare star brings the total to 51, yet the ending still sets every level to 50.
  progress.starSpare = 1;
  game.unlockedLevel = game.campaignLevel = 51;
  runFinalScreen(board);
  EXPECT_EQ(starTotal(), 51);
  EXPECT_EQ(game.currentLevel, 50);
  EXPECT_EQ(game.unlockedLevel, 50);
  EXPECT_EQ(game.campaignLevel, 50);
}

TEST_F(FinalScreen, TheFinalWaitEndsOnlyOnEscapeEnterOrClose) {
  progress.starTaken[1] = 0;  // plain ending
  platform.drawing = false;
  struct Case {
    const char* what;
    void (*input)();
    int polls;
  } cases[] = {
      {"Escape from the result screen's poll", [] { keyBeforeNextPoll(ALLEGRO_KEY_ESCAPE); }, 0},
      {"Enter", [] { I_SetKey(ALLEGRO_KEY_ENTER, true); }, 1},
      {"keypad Enter later", [] { scriptInput([](int poll) { if (poll == 4) I_SetKey(ALLEGRO_KEY_PAD_ENTER, true); }); }, 4},
      {"close button", [] { platform.injectedEvents.push_back(ALLEGRO_EVENT_DISPLAY_CLOSE); }, 1},
      {"Space does not", [] {
         I_SetKey(ALLEGRO_KEY_SPACE, true);
         scriptInput([](int poll) { if (poll == 6) I_SetKey(ALLEGRO_KEY_ENTER, true); });
       }, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game.currentLevel = 51;
    // Each case starts with no held key and an empty script, so a key or script left by the last
    // case cannot end this wait.
    resetInput();
    scriptInput([](int) {});
    c.input();
    runFinalScreen(board);
    EXPECT_EQ(pollsSoFar(), c.polls);
  }
}
