#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "data/level_file.h"
#include "data/problems.h"
#include "data/progress.h"
#include "data/step_bests.h"
#include "draw/draw.h"
#include "platform/platform.h"
#include "play/game.h"
#include "screens/saving.h"
#include "support/test_env.h"

namespace {

std::string zeros51() {
  std::string s;
  for (int i = 0; i < 51; ++i) s += "0 ";
  return s;
}

void freshState() {
  progress = Progress{};
  game = GameState{0, 50, 0, 0, 0, 0};
}

}  // namespace

TEST(ProgressFiles, SavedBytesAreExact) {
  ScratchMedia media;
  freshState();
  decodeStoredLevelFile();
  progress.bestMugs[1] = 2;
  progress.playSeconds = 95;
  progress.starTaken[1] = 1;
  progress.starSpare = 1;
  game.unlockedLevel = 12;
  saveProgress();
  std::string best = "2 ";
  for (int i = 0; i < 49; ++i) best += "0 ";
  EXPECT_EQ(media.read("dataB.txt"), best + "95 ");
  std::string stars = "1 ";
  for (int i = 0; i < 49; ++i) stars += "0 ";
  EXPECT_EQ(media.read("dataC.txt"), stars + "1 ");
  EXPECT_EQ(decodeLine(media.read("data.txt").substr(0, 3)), " 12");
  EXPECT_FALSE(media.exists("data.txt.tmp"));
}

TEST(ProgressFiles, ReadBackWhatWasSavedAndResumeAtTheSavedLevel) {
  ScratchMedia media;
  freshState();
  decodeStoredLevelFile();
  progress.bestMugs[7] = 3;
  progress.bestMugs[30] = 4;
  progress.playSeconds = 100 * 3600 + 5;  // past 99 hours
  progress.starTaken[50] = 1;
  game.unlockedLevel = 12;
  saveProgress();
  freshState();
  decodeStoredLevelFile();
  readProgress();
  EXPECT_EQ(game.currentLevel, 12);
  EXPECT_EQ(game.unlockedLevel, 12);
  EXPECT_EQ(game.campaignLevel, 12);
  EXPECT_EQ(progress.bestMugs[7], 3);
  EXPECT_EQ(progress.bestMugs[30], 4);
  EXPECT_EQ(progress.playSeconds, 360005);
  EXPECT_EQ(progress.starTaken[50], 1);
}

TEST(ProgressFiles, ReadingToleratesLineBreaksShortFilesAndGarbage) {
  ScratchMedia media;
  const std::string levels3To50 = zeros51().substr(0, 48 * 2);
  struct Case {
    std::string bytes;
    int best1, best2, seconds;
  } cases[] = {
      {"1\n2\r\n0\t3", 1, 2, 0},  // any whitespace
      {"3 1 x 2 2", 3, 1, 0},     // short: the rest stays 0
      // A damaged value costs only its own field, not every one after it.
      {"x 2 " + levels3To50 + "7200", 0, 2, 7200},
      {"%n -0x5 " + levels3To50 + "-1e9 ", 0, 0, 0},
      {"99999999999 2abc " + levels3To50 + "99999999999", 3, 2, maxPlaySeconds},
      {"", 0, 0, 0},  // empty
      {"", 0, 0, 0},  // missing (removed below)
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    freshState();
    decodeStoredLevelFile();
    media.write("dataB.txt", cases[i].bytes);
    if (i + 1 == std::size(cases)) std::remove(media.path("dataB.txt").c_str());
    readProgress();
    EXPECT_EQ(progress.bestMugs[1], cases[i].best1) << i;
    EXPECT_EQ(progress.bestMugs[2], cases[i].best2) << i;
    EXPECT_EQ(progress.playSeconds, cases[i].seconds) << i;
  }
}

TEST(ProgressFiles, ValuesOutOfRangeAreBroughtIntoRange) {
  ScratchMedia media;
  freshState();
  std::string best = "-4 9 2 ";
  for (int i = 3; i < 50; ++i) best += "7 ";
  media.write("dataB.txt", best + "-50 ");
  media.write("dataC.txt", "5 -1 1 ");
  decodeStoredLevelFile();
  readProgress();
  EXPECT_EQ(progress.bestMugs[1], 0);
  EXPECT_EQ(progress.bestMugs[2], 3);  // a small level holds 3
  EXPECT_EQ(progress.bestMugs[3], 2);
  EXPECT_EQ(progress.bestMugs[21], 5);
  EXPECT_EQ(progress.playSeconds, 0);
  EXPECT_EQ(progress.starTaken[1], 0);
  EXPECT_EQ(progress.starTaken[2], 0);
  EXPECT_EQ(progress.starTaken[3], 1);
}

TEST(ProgressFiles, UnlockedLevelOutsideTheSetIsClamped) {
  ScratchMedia media;
  // 51 is the save between the last level and the final screen; a larger
  // number is no save's: the last level, every level open. An empty header
  // is not the first tile code of the level below it.
  for (auto [written, expected] : {std::pair{" 0", 1}, {" 52", 50}, {" 999", 50}, {" 99999999999", 50}, {" -3", 1},
                                   {" 51", 51}, {" 7", 7}, {"", 1}, {" x", 1}}) {
    freshState();
    std::string stored = media.read("data.txt");
    stored.replace(0, stored.find('\r'), encodeLine(written));
    media.write("data.txt", stored);
    decodeStoredLevelFile();
    readProgress();
    EXPECT_EQ(game.currentLevel, expected) << written;
  }
}

TEST(ProgressFiles, AResetThenSaveWritesZerosAndLevelOne) {
  ScratchMedia media;
  freshState();
  decodeStoredLevelFile();
  progress.bestMugs[4] = 3;
  progress.starSpare = 1;
  progress.playSeconds = 77;
  resetProgress();
  game.unlockedLevel = 1;
  saveProgress();
  EXPECT_EQ(media.read("dataB.txt"), zeros51());
  EXPECT_EQ(media.read("dataC.txt"), zeros51());
  EXPECT_EQ(decodeLine(media.read("data.txt").substr(0, 2)), " 1");
}

TEST(ProgressFiles, MissingOrShortLevelLinesNeverReplaceTheStoredLevels) {
  ScratchMedia media;
  freshState();
  std::string stored = media.read("data.txt");
  for (const std::string& plain : {std::string(), std::string(" 1\r\n  21  21\r\n")}) {
    usePlainLevelText(plain);
    game.unlockedLevel = 9;
    saveProgress();
    EXPECT_EQ(media.read("data.txt"), stored);
    EXPECT_EQ(media.read("dataB.txt"), zeros51());  // the other files are still written
  }
}

// The three files are one save: a disk with room for the small ones but not
// for the level file once left data.txt behind dataB.txt. The player is told,
// memory keeps the progress, and the next save with room writes it.
TEST(ProgressFiles, ASaveThatCannotWriteEveryFileChangesNone) {
  ScratchMedia media;
  usePlatformForTests();
  freshState();
  decodeStoredLevelFile();
  saveProgress();
  std::string stored = media.read("data.txt"), best = media.read("dataB.txt"), stars = media.read("dataC.txt");
  progress.bestMugs[1] = 3;
  progress.starTaken[1] = 1;
  game.unlockedLevel = 2;
  struct Case {
    const char* name;
    const char* folderInTheWay;
    long diskSpace;
  } cases[] = {
      {"a few KB free", nullptr, 4096},
      {"the first file's temporary name taken", "data.txt.tmp/x", -1},
      {"the last file's temporary name taken", "dataC.txt.tmp/x", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.folderInTheWay) std::filesystem::create_directories(media.path(c.folderInTheWay));
    platform.clockNow = 500;
    {
      FileSizeLimit disk(c.diskSpace);
      saveProgress();
    }
    EXPECT_EQ(saveFailedAt, 500);
    EXPECT_EQ(media.read("data.txt"), stored);
    EXPECT_EQ(media.read("dataB.txt"), best);
    EXPECT_EQ(media.read("dataC.txt"), stars);
    for (const char* name : {"data.txt.tmp", "dataB.txt.tmp", "dataC.txt.tmp"}) {
      bool inTheWay = c.folderInTheWay && std::string(c.folderInTheWay).rfind(name, 0) == 0;
      EXPECT_EQ(media.exists(name), inTheWay) << name;
    }
    std::filesystem::remove_all(media.path("data.txt.tmp"));
    std::filesystem::remove_all(media.path("dataC.txt.tmp"));
  }
  saveProgress();
  EXPECT_LT(saveFailedAt, 0);
  EXPECT_EQ(decodeLine(media.read("data.txt").substr(0, 2)), " 2");
  EXPECT_EQ(media.read("dataB.txt").substr(0, 2), "3 ");
  EXPECT_EQ(media.read("dataC.txt").substr(0, 2), "1 ");
}

// A player who keeps the progress elsewhere and links it into the folder
// keeps the links: the save goes to the files they point to. A link to
// something that is no regular file is replaced by the file itself.
TEST(ProgressFiles, ASaveWritesThroughLinksToRegularFiles) {
  ScratchMedia media;
  freshState();
  decodeStoredLevelFile();
  saveProgress();
  std::filesystem::create_directory(media.dir() + "/elsewhere");
  std::string kept = media.dir() + "/elsewhere/";
  for (const char* name : {"data.txt", "dataB.txt"}) {
    std::filesystem::rename(media.path(name), kept + name);
    std::filesystem::create_symlink(kept + name, media.path(name));
  }
  std::ofstream(kept + "dataB.txt") << "1 ";
  std::filesystem::remove(media.path("dataC.txt"));
  std::filesystem::create_symlink("/dev/null", media.path("dataC.txt"));
  progress.bestMugs[1] = 2;
  progress.starTaken[1] = 1;
  game.unlockedLevel = 5;
  saveProgress();
  EXPECT_LT(saveFailedAt, 0);
  for (const char* name : {"data.txt", "dataB.txt"}) {
    EXPECT_TRUE(std::filesystem::is_symlink(media.path(name))) << name;
    EXPECT_FALSE(std::filesystem::exists(kept + name + ".tmp")) << name;
  }
  EXPECT_EQ(decodeLine(media.read("data.txt").substr(0, 2)), " 5");
  EXPECT_EQ(media.read("dataB.txt").substr(0, 2), "2 ");
  EXPECT_FALSE(std::filesystem::is_symlink(media.path("dataC.txt")));
  EXPECT_EQ(media.read("dataC.txt").substr(0, 2), "1 ");
}

// A process killed at any moment of a save leaves every file whole: the old
// contents or the new, never a torn mix.
TEST(ProgressFiles, ASaveKilledHalfWayLeavesWholeFiles) {
  ScratchMedia media;
  freshState();
  decodeStoredLevelFile();
  std::string stored = media.read("data.txt");
  saveProgress();
  for (int round = 0; round < 25; ++round) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int i = 0;; ++i) {
        progress.playSeconds = i;
        game.unlockedLevel = 1 + i % 9;  // one digit: record sizes stay
        saveProgress();
      }
    }
    usleep(2000 + round * 700);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    std::string now = media.read("data.txt");
    ASSERT_EQ(now.size(), stored.size()) << "round " << round;
    EXPECT_EQ(now.substr(4), stored.substr(4)) << "round " << round;
    std::string best = media.read("dataB.txt");
    ASSERT_FALSE(best.empty());
    ASSERT_EQ(best.back(), ' ');
    int count = 0;
    for (char ch : best) count += ch == ' ';
    EXPECT_EQ(count, 51) << best;
  }
}

namespace {

constexpr const char* bestsHeading = "# fewest steps to the door with every mug\n";

}  // namespace

// The fewest steps go to a file of their own, written only once a best has
// changed; a worse attempt keeps the best, and the progress files keep
// their bytes.
TEST(StepBestsFile, KeepsTheFewestStepsThroughASaveAndARead) {
  ScratchMedia media;
  usePlatformForTests();
  freshState();
  decodeStoredLevelFile();
  stepBests = StepBests{};
  saveProgress();
  EXPECT_FALSE(media.exists("steps.txt")) << "written before there was a best";
  std::string best = media.read("dataB.txt"), stars = media.read("dataC.txt");
  recordSteps(3, 40);
  recordSteps(3, 55);
  recordSteps(50, 7);
  recordSteps(3, 38);
  recordSteps(3, 39);
  saveProgress();
  EXPECT_LT(saveFailedAt, 0);
  EXPECT_EQ(media.read("steps.txt"), std::string(bestsHeading) + "level 3 = 38\nlevel 50 = 7\n");
  EXPECT_FALSE(media.exists("steps.txt.tmp"));
  EXPECT_EQ(media.read("dataB.txt"), best);
  EXPECT_EQ(media.read("dataC.txt"), stars);

  stepBests = StepBests{};
  readStepBests();
  EXPECT_TRUE(takeProblems().empty());
  EXPECT_EQ(fewestSteps(3), 38);
  EXPECT_EQ(fewestSteps(50), 7);
  EXPECT_EQ(fewestSteps(1), 0);
  // Nothing changed since the read: a save leaves the file as the player left it.
  media.write("steps.txt", "level 3 = 38\n# mine\n");
  saveProgress();
  EXPECT_EQ(media.read("steps.txt"), "level 3 = 38\n# mine\n");
}

// Whatever lies in the file, the game starts with no best from a line it
// does not understand, says so, and leaves the progress files alone.
TEST(StepBestsFile, AHostileFileGivesNoBestsAWarningAndLeavesTheProgressAlone) {
  std::string manyLines;
  for (int i = 0; i < 10000; ++i) manyLines += "level 1 = 1\n";
  struct Case {
    const char* name;
    std::string bytes;
    bool warned;
    int level2 = 0;  // the best of level 2 read from it
  } cases[] = {
      {"empty", "", true},
      {"binary", std::string("level 2 = 5\n") + std::string(1, '\0') + "\x01\xff\n", true},
      {"huge numbers", "level 1 = 99999999999\nlevel 99999999999 = 3\nlevel 2 = 1000000\n", true},
      {"negative", "level 1 = -5\nlevel -1 = 5\nlevel 2 = 0\n", true},
      {"levels out of range", "level 0 = 5\nlevel 51 = 5\n", true},
      {"junk lines", "level\n= 3\nlevel 1 =\nlevel 1 = 3 4\nlevel 1 = 3x\n\x80\x81 junk\n", true},
      {"10000 lines", manyLines, true},
      {"a directory", "", true},
      {"missing", "", false},
      {"only the heading", bestsHeading, false},
      {"junk among good lines", "level 2 = 12\njunk\n  level 2 = 9 \r\n", true, 9},
  };
  ScratchMedia media;
  usePlatformForTests();
  freshState();
  decodeStoredLevelFile();
  progress.bestMugs[1] = 2;
  progress.starTaken[1] = 1;
  saveProgress();
  std::string best = media.read("dataB.txt"), stars = media.read("dataC.txt");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(media.path("steps.txt"));
    if (std::string(c.name) == "a directory")
      std::filesystem::create_directory(media.path("steps.txt"));
    else if (std::string(c.name) != "missing")
      media.write("steps.txt", c.bytes);
    takeProblems();
    recordSteps(2, 100);
    readStepBests();
    EXPECT_EQ(!takeProblems().empty(), c.warned);
    for (int n = 1; n <= 50; ++n) EXPECT_EQ(fewestSteps(n), n == 2 ? c.level2 : 0) << "level " << n;
    readProgress();
    EXPECT_EQ(progress.bestMugs[1], 2);
    saveProgress();
    EXPECT_EQ(media.read("dataB.txt"), best);
    EXPECT_EQ(media.read("dataC.txt"), stars);
  }
}
