// My levels' files: the bests of own levels in a file of their own, the
// levels pasted into levels/, and the packs in packs/, whatever they hold.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "data/own_bests.h"
#include "data/paths.h"
#include "data/problems.h"
#include "play/own_list.h"
#include "support/small_level.h"
#include "support/test_env.h"

namespace {

namespace fs = std::filesystem;
using Kind = LevelProblem::Kind;

const std::string twoSteps = smallLevel;

std::string withProof(const std::string& proof) {
  std::string level = twoSteps;
  return level.replace(level.find("proof: DURR"), 11, "proof: " + proof);
}

// Every file of the scratch data folder, by its path under it.
std::map<std::string, std::string> filesUnder(const ScratchMedia& media) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(media.dir() + "/media"))
    if (e.is_regular_file() && !e.is_symlink())
      files[fs::relative(e.path(), media.dir() + "/media").string()] = media.read(
          fs::relative(e.path(), media.dir() + "/media").string());
  return files;
}

class OwnLevels : public ::testing::Test {
 protected:
  void SetUp() override {
    useGameFolders("media/", "media/");
    usePlatformForTests();
    readOwnBests();
    takeProblems();
  }
  void TearDown() override { useCommandLinePack(""); }
  ScratchMedia media;
};

const std::string keyA = "0123456789abcdef", keyB = "fedcba9876543210";

// Each figure is kept where it is best, the star once the points reach what
// it asks; a read gives back what was written, and the campaign's files
// keep every byte.
TEST_F(OwnLevels, BestsAreKeptApartFromTheCampaign) {
  const char* campaign[] = {"data.txt", "dataB.txt", "dataC.txt", "steps.txt", "settings.txt"};
  media.write("steps.txt", "level 3 = 38\n");
  media.write("settings.txt", "language = en\n");
  std::map<std::string, std::string> before;
  for (const char* name : campaign) before[name] = media.exists(name) ? media.read(name) : "(none)";

  recordOwnPlay(keyA, false, 1, 0, 9, 100);   // died with a mug: the mugs only
  recordOwnPlay(keyA, true, 1, 120, 30, 130);  // every mug, no star
  recordOwnPlay(keyA, true, 1, 90, 12, 130);   // fewer steps, fewer points
  recordOwnPlay(keyB, true, 3, 140, 20, 130);  // the star
  recordOwnPlay(keyB, true, 3, 100, 25, 130);
  recordOwnPlay("not a key", true, 3, 100, 25, 130);
  std::string error;
  ASSERT_TRUE(writeOwnBests(error)) << error;
  readOwnBests();
  EXPECT_TRUE(takeProblems().empty());
  OwnBest a = ownBestOf(keyA), b = ownBestOf(keyB);
  EXPECT_EQ(a.mugs, 1);
  EXPECT_EQ(a.points, 120);
  EXPECT_EQ(a.steps, 12);
  EXPECT_FALSE(a.star);
  EXPECT_EQ(b.points, 140);
  EXPECT_EQ(b.steps, 20);
  EXPECT_TRUE(b.star);
  EXPECT_EQ(ownBestOf(keyA.substr(0, 15) + "0").mugs, 0);
  for (const char* name : campaign)
    EXPECT_EQ(media.exists(name) ? media.read(name) : "(none)", before[name]) << name;

  // Nothing better: the file stays as the player left it.
  media.write("own.txt", media.read("own.txt") + "# mine\n");
  std::string kept = media.read("own.txt");
  readOwnBests();
  recordOwnPlay(keyB, true, 3, 100, 25, 130);
  ASSERT_TRUE(writeOwnBests(error));
  EXPECT_EQ(media.read("own.txt"), kept);
}

// Junk lines are dropped and said, the good ones kept; a file that is no
// text gives no records; none of it is written back unasked.
TEST_F(OwnLevels, AHostileBestsFileLosesOnlyItsJunk) {
  std::string good = keyA + " mugs 3 points 140 star 1 steps 20\n";
  struct Case {
    const char* name;
    std::string bytes;
    int mugs;  // of keyA after the read
    bool told;
  };
  const Case cases[] = {
      {"good", "# heading\n" + good, 3, false},
      {"crlf", keyA + " mugs 3 points 140 star 1 steps 20\r\n", 3, false},
      {"junk around", "hello\n" + good + keyB + " mugs -1 points 1 star 0 steps 1\n", 3, true},
      {"upper-case key", "0123456789ABCDEF mugs 3 points 140 star 1 steps 20\n", 0, true},
      {"star of 2", keyA + " mugs 3 points 140 star 2 steps 20\n", 0, true},
      {"huge figure", keyA + " mugs 3 points 99999999999 star 1 steps 20\n", 0, true},
      {"more after", keyA + " mugs 3 points 140 star 1 steps 20 x\n", 0, true},
      {"binary", std::string("\0\1\2", 3) + good, 0, true},
      {"empty", "", 0, true},
      {"10 MB line", std::string(10 << 20, 'a'), 0, true},
  };
  for (const Case& c : cases) {
    media.write("own.txt", c.bytes);
    readOwnBests();
    EXPECT_EQ(ownBestOf(keyA).mugs, c.mugs) << c.name;
    EXPECT_EQ(!takeProblems().empty(), c.told) << c.name;
    std::string error;
    EXPECT_TRUE(writeOwnBests(error));
    EXPECT_EQ(media.read("own.txt"), c.bytes) << c.name;
  }
}

// A pasted text is saved as the next free NNN.txt when it is a level, proof
// or not; what is no level is refused with its reason, and no file that
// was there changes.
TEST_F(OwnLevels, APasteAddsALevelOrIsRefusedWithItsReason) {
  fs::create_directories(media.path("levels"));
  media.write("levels/001.txt", withName("Mine"));
  media.write("levels/003.txt", "my notes\n");
  std::string manyLevels;
  for (int i = 0; i < 1000; ++i) manyLevels += withName("Level " + std::to_string(i));
  struct Case {
    const char* name;
    std::string text;
    bool saved;
    Kind kind;  // the first reason, when refused
  };
  const Case cases[] = {
      {"a level", twoSteps, true, Kind::tooLong},
      {"a proof that fails", withProof("LLLL"), true, Kind::tooLong},
      {"binary junk", std::string("\x7f" "ELF\0\0\1", 7) + twoSteps, false, Kind::notText},
      {"a 10 MB line", std::string(10 << 20, 'x'), false, Kind::tooLong},
      {"a row too short", withRow(3, "#..#"), false, Kind::rowLength},
      {"an unknown letter", withRow(3, "#....?......#"), false, Kind::unknownCell},
      {"a thousand levels", manyLevels, false, Kind::tooLong},
      {"a proof of junk moves", withProof("R2D2#!"), false, Kind::badProof},
  };
  std::vector<std::string> savedAs;
  for (const Case& c : cases) {
    std::map<std::string, std::string> before = filesUnder(media);
    PasteOutcome out = pasteOwnLevel(c.text);
    EXPECT_EQ(out.saved, c.saved) << c.name << ": " << out.error;
    std::map<std::string, std::string> after = filesUnder(media);
    if (c.saved) {
      savedAs.push_back(fs::path(out.file).filename().string());
      after.erase("levels/" + savedAs.back());
    } else {
      ASSERT_FALSE(out.problems.empty()) << c.name;
      EXPECT_EQ(out.problems[0].kind, c.kind) << c.name << ": " << out.problems[0].what();
    }
    EXPECT_EQ(after, before) << c.name;
  }
  EXPECT_EQ(savedAs, (std::vector<std::string>{"002.txt", "004.txt"}));

  OwnList list = listOwnLevels();
  std::vector<std::string> seen;
  for (const OwnEntry& e : list.entries)
    seen.push_back(e.where + (e.read.ok ? e.read.proof.proven() ? " proven" : " unproven" : " no level"));
  EXPECT_EQ(seen, (std::vector<std::string>{"levels/001.txt proven", "levels/002.txt proven",
                                            "levels/003.txt no level", "levels/004.txt unproven"}));
}

// A link left where a level was is no free place: the paste goes past it.
TEST_F(OwnLevels, APasteNeverWritesThroughALink) {
  fs::create_directories(media.path("levels"));
  fs::create_symlink(media.path("elsewhere.txt"), media.path("levels/001.txt"));
  PasteOutcome out = pasteOwnLevel(twoSteps);
  ASSERT_TRUE(out.saved) << out.error;
  EXPECT_EQ(fs::path(out.file).filename(), "002.txt");
  EXPECT_FALSE(media.exists("elsewhere.txt"));
}

// Packs in packs/ and the command line's: every level listed with its
// proof's verdict, a file that is no level marked, a path that is no pack
// told; the same board keeps one record under any name.
TEST_F(OwnLevels, PacksAreListedWhateverTheyHold) {
  fs::create_directories(media.path("packs/folder"));
  media.write("packs/two.txt", withName("One") + withProof("LL"));
  media.write("packs/folder/a.txt", withName("In A Folder"));
  media.write("packs/junk.bin", std::string("\0\xff\xfe", 3));
  std::string many;
  for (int i = 0; i < 1000; ++i) many += withName("Level " + std::to_string(i));
  media.write("many.txt", many);
  std::map<std::string, std::string> before = filesUnder(media);

  useCommandLinePack(media.path("many.txt"));
  OwnList list = listOwnLevels();
  std::vector<std::string> seen;
  for (const OwnEntry& e : list.entries)
    if (e.where.rfind("many.txt", 0) != 0) {
      std::string verdict = e.read.proof.proven() ? " proven" : " unproven";
      seen.push_back(e.where + (e.read.ok ? " " + e.name() + verdict : " no level"));
    }
  EXPECT_EQ(seen, (std::vector<std::string>{"folder: a.txt In A Folder proven", "junk.bin: junk.bin no level",
                                            "two.txt: two.txt One proven", "two.txt: two.txt Two Steps unproven"}));
  EXPECT_EQ(list.entries.size(), seen.size() + packLevelCap);
  ASSERT_EQ(list.problems.size(), 1u);
  EXPECT_NE(list.problems[0].find("left out"), std::string::npos);
  EXPECT_EQ(list.entries[0].key, list.entries[2].key);  // one board, whatever its name
  EXPECT_EQ(filesUnder(media), before);

  for (std::string path : {media.path("none.txt"), media.path("packs/junk.bin"), media.dir()}) {
    useCommandLinePack(path);
    OwnList without = listOwnLevels();
    EXPECT_EQ(without.entries.size(), seen.size()) << path;
    EXPECT_EQ(without.problems.size(), 1u) << path;
  }
}

}  // namespace
