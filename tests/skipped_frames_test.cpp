// Frames that cannot be shown in time are computed without drawing. Each
// scenario runs twice on the driven clock, once with every frame drawn and
// once with frames left out; every picture the second run shows must be the
// one the first showed at the same frame.
#include <gtest/gtest.h>

#include <allegro5/allegro.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "board/board.h"
#include "data/progress.h"
#include "draw/draw.h"
#include "draw/screen_surface.h"
#include "draw/sound_bank.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "play/game.h"
#include "play/main_loop.h"
#include "screens/screens.h"
#include "support/board_text.h"
#include "support/play_fixture.h"
#include "support/screen_driver.h"
#include "support/test_env.h"

namespace {

using ShownPictures = std::map<long, uint64_t>;  // frame number -> hash of the picture shown

// Word by word, straight from the locked picture in its own format: a
// conversion or a copy of each frame made this the slowest part of the test.
uint64_t pictureHash() {
  ALLEGRO_BITMAP* picture = framePicture();
  ALLEGRO_LOCKED_REGION* region = al_lock_bitmap(picture, ALLEGRO_PIXEL_FORMAT_ANY, ALLEGRO_LOCK_READONLY);
  size_t rowBytes = static_cast<size_t>(al_get_bitmap_width(picture)) * region->pixel_size;
  uint64_t h = 1469598103934665603ull;
  for (int y = 0; y < al_get_bitmap_height(picture); ++y) {
    const uint8_t* row = static_cast<const uint8_t*>(region->data) + static_cast<ptrdiff_t>(y) * region->pitch;
    for (size_t i = 0; i + sizeof(uint64_t) <= rowBytes; i += sizeof(uint64_t)) {
      uint64_t word;
      std::memcpy(&word, row + i, sizeof word);
      h = (h ^ word) * 1099511628211ull;
    }
  }
  al_unlock_bitmap(picture);
  return h;
}

// A level run over the board of the picture, as the main loop plays it.
class Level {
 public:
  explicit Level(const std::string& text, int number = 5) {
    game.currentLevel = game.unlockedLevel = game.campaignLevel = number;
    setBoardFromText(text);
    storeBoardAsLevel(number);
    beginLevelRun(playedLevel);
    resetLevelRunForLoad(run);
    game.levelLoaded = true;
    platform.clockNow += 0.01;
  }
  ~Level() { endLevelRun(playedLevel); }
  Level(const Level&) = delete;
  Level& operator=(const Level&) = delete;

  // Frames until the frame count reaches `flips` or the loop ends.
  void playUntil(long flips) {
    while (platform.flips < flips && runFrame(playedLevel)) {
    }
  }

  LevelRun& run = playedLevel.run;
};

// Keys held at given polls: each (key, from, to) holds the key over polls from..to.
struct KeySpan {
  int key, from, to;
};
void scriptKeys(std::vector<KeySpan> spans) {
  scriptInput([spans](int poll) {
    for (const KeySpan& s : spans) I_SetKey(s.key, poll >= s.from && poll <= s.to);
  });
}

struct Scenario {
  const char* what;
  int mustPlay;  // a sample that shows the scenario got where it is meant to; -1 for none
  std::function<void()> run;
};

const Scenario scenarios[] = {
    {"a walk past water and beams", sfxStep,
     [] {
       Level level("#############\n#@..........#\n#...E.......#\n#..~~.......#\n");
       scriptKeys({{ALLEGRO_KEY_RIGHT, 2, 400}});
       level.playUntil(260);
     }},
    {"a death in a pit, the restart fade and the reload", sfxDeath,
     [] {
       Level level("#############\n#@o.........#\n");
       scriptKeys({{ALLEGRO_KEY_RIGHT, 2, 4}});
       level.playUntil(420);
     }},
    {"a death in a beam", sfxDeath,
     [] {
       Level level("#############\n#@###########\nE...........#\n");
       scriptKeys({{ALLEGRO_KEY_DOWN, 2, 4}});
       level.playUntil(320);
     }},
    {"a jump", sfxJump,
     [] {
       Level level("#############\n#@r.........#\n");
       scriptKeys({{ALLEGRO_KEY_RIGHT, 2, 4}});
       level.playUntil(420);
     }},
    {"the level-end fade, the result screen and its fade out", sfxPickUp,
     [] {
       Level level("#############\n#############\n#############\n##########@m8\n");
       scriptKeys({{ALLEGRO_KEY_RIGHT, 2, 1200}, {ALLEGRO_KEY_ENTER, 1300, 1310}});
       level.playUntil(1500);
       EXPECT_EQ(game.currentLevel, 6) << "the result screen was not left";
     }},
    {"the menu's way in and back to the level", -1,
     [] {
       Level level("#############\n#@....~.....#\n");
       scriptKeys({{ALLEGRO_KEY_M, 4, 4}, {ALLEGRO_KEY_ENTER, 12, 12}});
       level.playUntil(150);
     }},
    {"the help page", -1,
     [] {
       Level level("#############\n#@....~.....#\n");
       scriptKeys({{ALLEGRO_KEY_I, 4, 4}, {ALLEGRO_KEY_ESCAPE, 12, 12}});
       level.playUntil(190);
     }},
    {"the shutdown's fade to black", -1,
     [] {
       Level level("#############\n#@....~.....#\n");
       level.playUntil(20);
       fadeToBlack();
     }},
    {"Escape in mid-step and the shutdown's fade to black", sfxStep,
     [] {
       Level level("#############\n#@..........#\n");
       // The last play frame is one that both skipping patterns leave undrawn.
       scriptKeys({{ALLEGRO_KEY_RIGHT, 2, 400}, {ALLEGRO_KEY_ESCAPE, 31, 400}});
       level.playUntil(400);
       EXPECT_LT(platform.flips, 400) << "Escape did not end the loop";
       fadeToBlack();
     }},
    {"the final screen after the last level", -1,
     [] {
       Level level("#############\n#@....~.....#\n", 50);
       level.playUntil(10);
       game.currentLevel = game.levelCount + 1;
       scriptKeys({{ALLEGRO_KEY_ENTER, 3, 1000}});
       level.playUntil(400);
     }},
    {"the final screen with every star", sfxMusic,
     [] {
       Level level("#############\n#@....~.....#\n", 50);
       level.playUntil(10);
       for (int n = 1; n <= game.levelCount; ++n) progress.starTaken[n] = 1;
       game.currentLevel = game.levelCount + 1;
       scriptKeys({{ALLEGRO_KEY_ENTER, 3, 1000}});
       level.playUntil(400);
     }},
};

struct Skipping {
  const char* what;
  bool (*draws)(long frame);
};

const Skipping allSkippings[] = {
    {"every third frame drawn", [](long frame) { return frame % 3 == 2; }},
    {"a seeded two in five",
     [](long frame) { return (static_cast<uint64_t>(frame) * 0x9E3779B97F4A7C15ull >> 40) % 5 < 2; }},
};
// The sanitizers look for memory errors and undefined behaviour, which the
// seeded pattern, with gaps of many lengths, meets as well as both do: there
// a run costs three times as much. The normal build compares both.
#if defined(__SANITIZE_ADDRESS__)
const std::span<const Skipping> skippings = std::span(allSkippings).last(1);
#else
const std::span<const Skipping> skippings = allSkippings;
#endif

class SkippedFrames : public ::testing::TestWithParam<size_t> {
 protected:
  // The scenario on a freshly started game with fresh files, with `draws`
  // choosing the frames drawn; a picture is hashed where `wanted` holds.
  static ShownPictures shownPictures(const Scenario& scenario, bool (*draws)(long),
                                     const std::function<bool(long)>& wanted) {
    ScratchMedia media;
    progress = Progress{};  // the clock of play the last run left
    startGame();
    setSurfaceMode(SurfaceMode::backBuffer);
    resetInput();
    platform.flips = 0;
    ShownPictures shown;
    platform.onShow = [&shown, &wanted] { shown[platform.flips] = wanted(platform.flips) ? pictureHash() : 0; };
    if (draws) platform.drawFrame = draws;
    scenario.run();
    bool played = scenario.mustPlay < 0;
    for (const PlayedSample& sample : platform.samplesPlayed) played = played || sample.sample == scenario.mustPlay;
    EXPECT_TRUE(played) << "sample " << scenario.mustPlay << " never played";
    platform.onShow = nullptr;
    platform.drawFrame = nullptr;
    platform.beforeInputRead = nullptr;
    resetInput();
    stopGame();
    setSurfaceMode(SurfaceMode::unknown);
    return shown;
  }
};

// The runs with frames left out come first: the run that draws every frame
// then hashes only the pictures they showed.
TEST_P(SkippedFrames, EveryPictureShownIsTheOneShownWithoutSkipping) {
  const Scenario& scenario = scenarios[GetParam()];
  SCOPED_TRACE(scenario.what);
  auto everyFrame = [](long) { return true; };
  std::vector<ShownPictures> skipped;
  for (const Skipping& skipping : skippings) skipped.push_back(shownPictures(scenario, skipping.draws, everyFrame));
  auto shownWhenSkipping = [&skipped](long frame) {
    for (const ShownPictures& some : skipped)
      if (some.count(frame)) return true;
    return false;
  };
  ShownPictures all = shownPictures(scenario, nullptr, shownWhenSkipping);
  ASSERT_GT(all.size(), 10u);
  std::set<uint64_t> pictures;
  for (const auto& [frame, hash] : skipped[0]) pictures.insert(hash);
  EXPECT_GT(pictures.size(), 1u) << "the hash never saw a picture change";
  for (size_t n = 0; n < skippings.size(); ++n) {
    const ShownPictures& some = skipped[n];
    int wrong = 0;
    long firstWrong = -1;
    for (const auto& [frame, hash] : some) {
      auto same = all.find(frame);
      if (same != all.end() && same->second == hash) continue;
      ++wrong;
      if (firstWrong < 0) firstWrong = frame;
    }
    EXPECT_EQ(wrong, 0) << skippings[n].what << ": first at frame " << firstWrong << " of " << all.size() << " frames";
    EXPECT_LT(some.size(), all.size()) << skippings[n].what << ": nothing was skipped";
  }
}

INSTANTIATE_TEST_SUITE_P(Scenarios, SkippedFrames, ::testing::Range<size_t>(0, std::size(scenarios)));

}  // namespace
