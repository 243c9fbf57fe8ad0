// Memory over many display changes: each F11 and each resize makes anew
// what lives on the display, and nothing it replaces may stay behind.
#include <gtest/gtest.h>

#include <allegro5/allegro.h>

#include <algorithm>
#include <functional>

#include "data/progress.h"
#include "platform/display.h"
#include "platform/platform.h"
#include "play/game.h"
#include "play/main_loop.h"
#include "support/test_env.h"

namespace {

// AddressSanitizer keeps freed memory in quarantine, so resident memory says
// nothing of leaks there; its own checks stand in for these.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool residentMemoryMeansAnything = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool residentMemoryMeansAnything = false;
#else
constexpr bool residentMemoryMeansAnything = true;
#endif
#else
constexpr bool residentMemoryMeansAnything = true;
#endif

class DisplayMemory : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!residentMemoryMeansAnything) GTEST_SKIP() << "resident memory under AddressSanitizer";
    progress = Progress{};
    startGame();
    beginLevelRun(playedLevel);
    runFrames(30);
  }
  void TearDown() override {
    if (!residentMemoryMeansAnything) return;
    I_ReleaseAllKeys();
    endLevelRun(playedLevel);
    stopGame();
  }

  void runFrames(int n) {
    for (int i = 0; i < n; ++i) ASSERT_TRUE(runFrame(playedLevel));
  }

  // MB gained from the 5th to the 50th of the changes `change` makes: the
  // lowest reading of the last five against the lowest of the 5th to the
  // 10th, so that what a busy machine holds for a moment is not taken for
  // what stays. Memory kept for good rises under both.
  double growthOver50(const std::function<void(int)>& change) {
    double early = 1e9, late = 1e9;
    for (int i = 1; i <= 50; ++i) {
      change(i);
      runFrames(5);
      double now = I_ResidentMegabytes();
      if (i >= 5 && i <= 10) early = std::min(early, now);
      if (i >= 46) late = std::min(late, now);
    }
    return late - early;
  }

  ScratchMedia media;
  LevelRun& run = playedLevel.run;
};

TEST_F(DisplayMemory, FiftyFullScreenTogglesKeepMemoryFlat) {
  double growth = growthOver50([&](int i) {
    I_SetKey(ALLEGRO_KEY_F11, true);
    runFrames(1);
    I_SetKey(ALLEGRO_KEY_F11, false);
    EXPECT_EQ(displayShape().fullScreen, i % 2 == 1);
  });
  EXPECT_LT(growth, 10.0) << "MB gained from the 5th to the 50th F11";
}

TEST_F(DisplayMemory, FiftyResizesKeepMemoryFlat) {
  double growth = growthOver50([&](int i) {
    bool large = i % 2 == 1;
    ASSERT_TRUE(al_resize_display(gameDisplay(), large ? 1000 : 700, large ? 740 : 520));
  });
  EXPECT_TRUE(pictureOffScreen()) << "the last size is not the picture's";
  EXPECT_LT(growth, 10.0) << "MB gained from the 5th to the 50th resize";
}

}  // namespace
