#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/progress.h"
#include "data/settings.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "platform/trace.h"
#include "play/game.h"
#include "play/main_loop.h"
#include "screens/controls.h"
#include "screens/screens.h"
#include "support/test_env.h"

namespace {

namespace fs = std::filesystem;

// A real session, scripted poll by poll (the clock is the test's, so the
// polls fall on the same frames every run): keys(poll) sets the keys.
void playSession(const std::function<void(int)>& keys) {
  usePlatformForTests();
  game = GameState{0, 50, 0, 0, 0, 0};
  input = InputSnapshot{};
  int poll = 0;
  platform.beforeInputRead = [&] {
    I_ReleaseAllKeys();
    keys(++poll);
  };
  runGame();
  platform.beforeInputRead = nullptr;
  I_ReleaseAllKeys();
}

// A short session on level 1 of a player who has played before: one step
// right, the help page opened and left, Escape.
void playShortSession() {
  std::ofstream("media/dataB.txt") << "0 ";
  playSession([](int poll) {
    if (poll >= 4 && poll < 10) I_SetKey(ALLEGRO_KEY_RIGHT, true);
    if (poll >= 100 && poll < 103) I_SetKey(ALLEGRO_KEY_I, true);
    if (poll >= 130 && poll < 133) I_SetKey(ALLEGRO_KEY_ENTER, true);
    if (poll >= 160) I_SetKey(ALLEGRO_KEY_ESCAPE, true);
  });
}

// The events a screen, a load, a step or the end leave, in order.
std::vector<std::string> screenEvents(const std::vector<std::string>& lines) {
  std::vector<std::string> events;
  for (const std::string& line : lines) {
    std::istringstream words(line);
    std::string frame, clock, event;
    words >> frame >> clock;
    std::getline(words >> std::ws, event);
    std::string first = event.substr(0, event.find(' '));
    if (first == "enter" || first == "leave" || first == "load" || first == "step" || first == "quit")
      events.push_back(event);
  }
  return events;
}

std::vector<std::string> linesOf(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Beside media/, where the game's own files change.
std::set<std::string> filesIn(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
  return names;
}

class Trace : public ::testing::Test {
 protected:
  void TearDown() override {
    unsetenv("MUGCELLAR_TRACE");
    I_ResetTrace();
  }
  ScratchMedia media;
};

TEST_F(Trace, ASessionLeavesItsEventsInOrderWithRisingFramesAndClock) {
  std::string path = media.dir() + "/trace.txt";
  setenv("MUGCELLAR_TRACE", path.c_str(), 1);
  I_ResetTrace();
  playShortSession();

  std::vector<std::string> events;
  long lastFrame = -1, lastPulse = 0;
  double lastClock = 0;
  int pulses = 0;
  for (const std::string& line : linesOf(path)) {
    std::istringstream words(line);
    long frame = -1;
    double clock = -1;
    std::string event;
    words >> frame >> clock;
    std::getline(words >> std::ws, event);
    SCOPED_TRACE(line);
    ASSERT_GE(frame, lastFrame);
    ASSERT_GE(clock, lastClock);
    lastFrame = frame;
    lastClock = clock;
    if (event == "shown") {
      EXPECT_LE(frame - lastPulse, 50) << "a pulse at least every 50 frames";
      lastPulse = frame;
      ++pulses;
    }
    // Lines that other parts of the game may add in between are not this test's.
    std::string first = event.substr(0, event.find(' '));
    if (first == "display" || first == "enter" || first == "leave" || first == "load" || first == "step" ||
        first == "quit")
      events.push_back(event);
  }
  std::vector<std::string> expected = {
      "display window 1024x768", "enter level", "load 1 2 2", "step start right 2 2", "step end 3 2",
      "enter help",              "leave help",  "quit escape", "leave level",
  };
  EXPECT_EQ(events, expected);
  EXPECT_GE(pulses, 4) << "over 150 frames were shown";
}

// A fresh data folder: level 1 opens under the how-to-play card. The key
// that puts it away does nothing else, and the seconds it stood there are
// no time of play.
TEST_F(Trace, TheFirstStartOpensUnderTheCardWhichCostsNoFrameOrSecondOfPlay) {
  std::string path = media.dir() + "/trace.txt";
  setenv("MUGCELLAR_TRACE", path.c_str(), 1);
  // The same play after the card stood 10 s and after it went at once.
  int secondsPlayed[2];
  for (double cardSeconds : {0.0, 10.0}) {
    std::remove("media/dataB.txt");
    std::remove("media/dataC.txt");
    std::remove(path.c_str());
    I_ResetTrace();
    playSession([cardSeconds](int poll) {
      if (poll < 40) platform.clockNow += cardSeconds / 40;
      if (poll >= 40 && poll < 46) I_SetKey(ALLEGRO_KEY_RIGHT, true);
      if (poll >= 60 && poll < 66) I_SetKey(ALLEGRO_KEY_RIGHT, true);
      if (poll >= 200) I_SetKey(ALLEGRO_KEY_ESCAPE, true);
    });
    std::vector<std::string> expected = {"load 1 2 2",   "enter card",  "leave card",  "enter level",
                                         "step start right 2 2", "step end 3 2", "quit escape", "leave level"};
    EXPECT_EQ(screenEvents(linesOf(path)), expected) << "the key that put the card away moved nobody";
    secondsPlayed[cardSeconds > 0] = progress.playSeconds;
  }
  EXPECT_EQ(secondsPlayed[1], secondsPlayed[0]);
  // Progress now exists: the next start goes straight to play.
  I_ResetTrace();
  std::remove(path.c_str());
  playSession([](int poll) {
    if (poll >= 10) I_SetKey(ALLEGRO_KEY_ESCAPE, true);
  });
  std::vector<std::string> expected = {"enter level", "load 1 2 2", "quit escape", "leave level"};
  EXPECT_EQ(screenEvents(linesOf(path)), expected);
}

// The card lists F11 as full screen: F11 switches, and the card stays over
// the level until another key puts it away.
TEST_F(Trace, F11OnTheCardSwitchesToFullScreenAndTheCardStays) {
  std::string path = media.dir() + "/trace.txt";
  setenv("MUGCELLAR_TRACE", path.c_str(), 1);
  I_ResetTrace();
  std::vector<unsigned char> before, after;
  auto cardPixels = [] {
    std::vector<unsigned char> pixels;
    ALLEGRO_BITMAP* picture = framePicture();
    for (int x = cardLeft + 1; x < cardRight; x += 37)
      for (int y = cardTop + 1; y < cardBottom; y += 23) {
        unsigned char r, g, b;
        al_unmap_rgb(al_get_pixel(picture, x, y), &r, &g, &b);
        pixels.insert(pixels.end(), {r, g, b});
      }
    return pixels;
  };
  bool fullScreenUnderCard = false;
  playSession([&](int poll) {
    if (poll == 10) before = cardPixels();
    if (poll >= 20 && poll < 26) I_SetKey(ALLEGRO_KEY_F11, true);
    if (poll == 40) {
      after = cardPixels();
      fullScreenUnderCard = displayShape().fullScreen;
    }
    if (poll >= 50 && poll < 53) I_SetKey(ALLEGRO_KEY_ENTER, true);
    if (poll >= 80) I_SetKey(ALLEGRO_KEY_ESCAPE, true);
  });
  EXPECT_TRUE(fullScreenUnderCard);
  EXPECT_FALSE(before.empty());
  EXPECT_EQ(after, before) << "the card is still shown after the switch";
  std::vector<std::string> events;
  for (const std::string& event : screenEvents(linesOf(path)))
    if (event.rfind("enter", 0) == 0 || event.rfind("leave", 0) == 0) events.push_back(event);
  std::vector<std::string> expected = {"enter card", "leave card", "enter level", "leave level"};
  EXPECT_EQ(events, expected) << "one card, put away by Enter alone";
  EXPECT_EQ(settings.fullScreen, 1) << "the switch is kept";
}

TEST_F(Trace, WithTheVariableUnsetNothingIsWritten) {
  // A file an earlier traced run left must not grow, and no other appears
  // where the game runs.
  std::string path = media.dir() + "/trace.txt";
  setenv("MUGCELLAR_TRACE", path.c_str(), 1);
  I_ResetTrace();
  I_Trace("before");
  unsetenv("MUGCELLAR_TRACE");
  I_ResetTrace();
  std::set<std::string> before = filesIn(media.dir());
  playShortSession();
  EXPECT_FALSE(I_Tracing());
  EXPECT_EQ(linesOf(path).size(), 1u);
  std::set<std::string> after = filesIn(media.dir());
  EXPECT_EQ(after, before);
}

// A value the harness got wrong must never kill the game somewhere else.
TEST(KillPoint, AValueNamesAnEventAndACountOrNothing) {
  struct Case {
    const char* text;
    bool valid;
    const char* event;
    long nth;
  };
  const Case cases[] = {
      {"save done", true, "save done", 1},
      {"save done:2", true, "save done", 2},
      {"load :1", true, "load", 1},
      {"quit escape:1000000", true, "quit escape", 1000000},
      {"", false, "", 0},
      {"   ", false, "", 0},
      {":3", false, "", 0},
      {"save:", false, "", 0},
      {"save:0", false, "", 0},
      {"save:-1", false, "", 0},
      {"save:2x", false, "", 0},
      {"save:junk", false, "", 0},
      {"save:1000001", false, "", 0},
      {"save:99999999999999999999999", false, "", 0},
      {"a:b:1", false, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::optional<KillPoint> point = I_ParseKillPoint(c.text);
    ASSERT_EQ(point.has_value(), c.valid);
    if (!point) continue;
    EXPECT_EQ(point->event, c.event);
    EXPECT_EQ(point->nth, c.nth);
  }
  EXPECT_FALSE(I_ParseKillPoint(nullptr));
}

TEST(KillPoint, AnEventIsNamedByItsFirstWholeWords) {
  EXPECT_TRUE(I_NamesEvent("save done unlocked 2", "save done"));
  EXPECT_TRUE(I_NamesEvent("save failed", "save"));
  EXPECT_TRUE(I_NamesEvent("load 3", "load"));
  EXPECT_TRUE(I_NamesEvent("shown", "shown"));
  EXPECT_FALSE(I_NamesEvent("loaded 3", "load")) << "a word is whole";
  EXPECT_FALSE(I_NamesEvent("save", "save done"));
  EXPECT_FALSE(I_NamesEvent("step start", "step end"));
}

}  // namespace
