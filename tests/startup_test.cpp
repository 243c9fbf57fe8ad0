#include <gtest/gtest.h>

#include <array>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "data/level_file.h"
#include "data/paths.h"
#include "data/progress.h"
#include "data/settings.h"
#include "data/text_table.h"
#include "draw/assets.h"
#include "draw/sound_bank.h"
#include "platform/display.h"
#include "platform/process.h"
#include "play/game.h"
#include "screens/action_keys.h"
#include "support/test_env.h"

TEST(StartUp, FirstStartWithoutProgressFilesBeginsAtTheStoredLevel) {
  ScratchMedia media;
  std::remove(media.path("dataB.txt").c_str());
  std::remove(media.path("dataC.txt").c_str());
  progress = Progress{};
  startGame();
  EXPECT_NE(gameDisplay(), nullptr);
  EXPECT_EQ(al_get_display_width(gameDisplay()), 1024);
  EXPECT_EQ(al_get_display_height(gameDisplay()), 768);
  EXPECT_TRUE(media.exists("dataXX.txt"));
  EXPECT_EQ(game.currentLevel, 1);
  EXPECT_EQ(game.unlockedLevel, 1);
  EXPECT_EQ(game.campaignLevel, 1);
  EXPECT_EQ(mugTotal(), 0);
  EXPECT_EQ(starTotal(), 0);
  EXPECT_FALSE(textLine(80).empty());
  stopGame();
  EXPECT_EQ(gameDisplay(), nullptr);
  EXPECT_EQ(assets.atlas, nullptr);
  EXPECT_FALSE(media.exists("dataXX.txt"));
  EXPECT_TRUE(media.exists("dataB.txt"));
  EXPECT_TRUE(media.exists("dataC.txt"));
}

TEST(StartUp, ShutDownAfterTheLastLevelStartsTheNextProcessAtLevelOne) {
  ScratchMedia media;
  progress = Progress{};
  startGame();
  game.currentLevel = 51;
  game.unlockedLevel = 51;
  progress.bestMugs[50] = 4;
  progress.starTaken[50] = 1;
  progress.playSeconds = 321;
  stopGame();
  EXPECT_EQ(decodeLine(media.read("data.txt").substr(0, 2)), " 1");
  progress = Progress{};
  startGame();
  EXPECT_EQ(game.currentLevel, 1);
  EXPECT_EQ(progress.bestMugs[50], 4);
  EXPECT_EQ(progress.starTaken[50], 1);
  EXPECT_EQ(progress.playSeconds, 321);
  stopGame();
}

// A run killed mid-way leaves its plain level file and perhaps the temporary
// file of a save; the next start must read the stored files as they are.
TEST(StartUp, LeftoversOfAKilledRunDoNotHurtTheNextStart) {
  ScratchMedia media;
  std::string stored = media.read("data.txt");
  stored.replace(0, stored.find('\r'), encodeLine(" 4"));
  media.write("data.txt", stored);
  media.write("dataXX.txt", " 9\r\n  21 junk");
  for (const char* name : {"data.txt.tmp", "dataXX.txt.tmp", "dataB.txt.tmp", "dataC.txt.tmp"})
    media.write(name, "3 3 3");
  progress = Progress{};
  startGame();
  EXPECT_EQ(game.currentLevel, 4);
  EXPECT_EQ(media.read("dataXX.txt").size(), stored.size());
  for (const char* name : {"data.txt.tmp", "dataXX.txt.tmp", "dataB.txt.tmp", "dataC.txt.tmp"})
    EXPECT_FALSE(media.exists(name)) << name;
  EXPECT_EQ(mugTotal(), 0);
  stopGame();
  EXPECT_EQ(media.read("data.txt"), stored);
}

// F11 makes the display anew; nothing is loaded again, and what was drawn
// into the sprite sheet at run time (water, beams) is still there.
TEST(StartUp, FullScreenToggleKeepsStatePicturesAndSamples) {
  ScratchMedia media;
  progress = Progress{};
  startGame();
  game.currentLevel = 7;
  progress.playSeconds = 42;
  ALLEGRO_BITMAP* atlas = assets.atlas;
  ALLEGRO_SAMPLE* music = sounds.samples[sfxMusic];
  al_set_target_bitmap(atlas);
  al_put_pixel(3, 3, al_map_rgb(1, 2, 3));
  ALLEGRO_DISPLAY* window = gameDisplay();
  for (int mode : {1, 0}) {
    toggleFullScreen();
    keepDisplayShape();
    EXPECT_EQ(displayShape().fullScreen, mode == 1);
    ASSERT_NE(gameDisplay(), nullptr);
    EXPECT_EQ(al_get_display_flags(gameDisplay()) & ALLEGRO_FULLSCREEN_WINDOW, mode ? ALLEGRO_FULLSCREEN_WINDOW : 0);
    EXPECT_EQ(al_get_target_bitmap(), framePicture());
    EXPECT_TRUE(media.exists("dataXX.txt"));
    EXPECT_EQ(game.currentLevel, 7);
    EXPECT_EQ(progress.playSeconds, 42);
    EXPECT_EQ(assets.atlas, atlas);
    EXPECT_EQ(sounds.samples[sfxMusic], music);
    unsigned char r, g, b;
    al_unmap_rgb(al_get_pixel(assets.atlas, 3, 3), &r, &g, &b);
    EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{1, 2, 3}));
    EXPECT_EQ(parseSettings(media.read("settings.txt")).fullScreen, mode);
  }
  EXPECT_NE(window, nullptr);
  EXPECT_EQ(al_get_display_width(gameDisplay()), 1024);
  EXPECT_EQ(al_get_display_height(gameDisplay()), 768);
  stopGame();
  EXPECT_FALSE(media.exists("dataXX.txt"));
}

namespace {

// Runs f in a child process; its result is the child's.
bool inChild(bool (*f)()) {
  pid_t child = fork();
  if (child == 0) _exit(f() ? 0 : 1);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

// Two copies on one folder: the one that quit last wrote the level it
// started with over the level the other had reached.
TEST(StartUp, OnlyOneGameRunsOnADataFolder) {
  ScratchMedia media;
  EXPECT_TRUE(inChild([] { return lockFolder(gamePaths.dataDir); })) << "a free folder";
  ASSERT_TRUE(lockFolder(gamePaths.dataDir));
  EXPECT_FALSE(inChild([] { return lockFolder(gamePaths.dataDir); })) << "a folder in use";
  // Another folder is another game's.
  ScratchMedia other;
  EXPECT_TRUE(inChild([] { return lockFolder(gamePaths.dataDir); })) << "another folder";
}

// Started with stderr closed, the X connection took descriptor 2 and the
// first message went into it.
TEST(StartUp, ClosedStandardDescriptorsAreOpenedOnDevNull) {
  EXPECT_TRUE(inChild([] {
    ::close(0);
    ::close(2);
    openStandardDescriptors();
    struct stat in, err, null;
    int fd = ::open("/dev/null", O_RDONLY);
    return fstat(0, &in) == 0 && fstat(2, &err) == 0 && fstat(fd, &null) == 0 && in.st_rdev == null.st_rdev &&
           err.st_rdev == null.st_rdev;
  }));
}

// The window's size and full screen come back at the next start.
TEST(StartUp, SettingsFileRestoresTheDisplay) {
  ScratchMedia media;
  progress = Progress{};
  media.write("settings.txt", "window width = 800\nwindow height = 700\nfull screen = no\n");
  startGame();
  EXPECT_EQ(displayShape().fullScreen, false);
  EXPECT_EQ(al_get_display_width(gameDisplay()), 800);
  EXPECT_EQ(al_get_display_height(gameDisplay()), 700);
  EXPECT_TRUE(pictureOffScreen());
  EXPECT_EQ(al_get_target_bitmap(), framePicture());
  stopGame();
  Settings saved = parseSettings(media.read("settings.txt"));
  EXPECT_EQ(saved.windowWidth, 800);
  EXPECT_EQ(saved.windowHeight, 700);

  media.write("settings.txt", "window width = 800\nwindow height = 700\nfull screen = yes\n");
  startGame();
  EXPECT_EQ(displayShape().fullScreen, true);
  EXPECT_NE(al_get_display_flags(gameDisplay()) & ALLEGRO_FULLSCREEN_WINDOW, 0);
  EXPECT_EQ(game.currentLevel, 1) << "the data files are read also when starting full screen";
  EXPECT_FALSE(textLine(80).empty());
  toggleFullScreen();
  keepDisplayShape();
  EXPECT_EQ(al_get_display_width(gameDisplay()), 800) << "back to the window's remembered size";
  EXPECT_EQ(al_get_display_height(gameDisplay()), 700);
  stopGame();
}

// Key lines a player or a broken disk could leave: the game starts with
// every action on keys of its own, and says what it kept.
TEST(StartUp, HostileKeyLinesStartTheGameOnSaneKeysWithAWarning) {
  std::string tenThousand;
  for (int i = 0; i < 5000; ++i) tenThousand += "key up = Nope\nkey undo = Escape\n";
  std::string everyAction;
  for (int a = 0; a < actionCount; ++a) everyAction += std::string("key ") + actionSettingName(Action(a)) + " = Q\n";
  const char junk[] = "key up = \x01\xff\xfe\0W\nkey hint = \x80\x80\npad undo = \xff\n";
  const std::string cases[] = {
      "key up = Hyperspace\nkey undo = Z, Nowhere\n",
      everyAction,
      tenThousand,
      std::string(junk, sizeof junk - 1),
  };
  for (const std::string& lines : cases) {
    ScratchMedia media;
    progress = Progress{};
    media.write("settings.txt", "language = en\n" + lines);
    testing::internal::CaptureStderr();
    startGame();
    std::string told = testing::internal::GetCapturedStderr();
    EXPECT_NE(told.find("settings: key "), std::string::npos) << told.substr(0, 200);
    for (int a = 0; a < actionCount; ++a) {
      EXPECT_NE(keyBindings.keys[a][0], 0) << actionSettingName(Action(a));
      for (int k : keyBindings.keys[a]) EXPECT_TRUE(k == 0 || actionOfKey(keyBindings, k) == a) << k;
    }
    stopGame();
  }
  keyBindings = defaultKeyBindings();
  padBindings = defaultPadBindings();
}
