// Levels as short texts: the legend, reading back what was written, the
// reasons a text is no level, and the proof played through the game's frames.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "board/level_load.h"
#include "data/files.h"
#include "data/progress.h"
#include "level_source.h"
#include "platform/platform.h"
#include "solve/level_pack.h"
#include "solve/level_proof.h"
#include "support/replay.h"
#include "support/small_level.h"

namespace {

using Kind = LevelProblem::Kind;

// Copies a shipped source into the text form: the title becomes the name, the idea and the given
// moves are kept, and the boardRows by boardCols codes are copied cell by cell, so writing,
// reading and proof checks all see the shipped level.
LevelText textOf(const LevelSource& source, const std::string& moves) {
  LevelText level;
  level.name = source.title;
  level.idea = source.idea;
  level.proof = moves;
  for (int r = 0; r < boardRows; ++r)
    for (int c = 0; c < boardCols; ++c) level.codes[r][c] = source.codes[r][c];
  return level;
}

// What loading a record yields: the board and the three values loadLevelFromRecord reports through
// its last out parameters. The door values start at -1, so a value the loader never sets still
// shows when two loads are compared.
struct Loaded {
  Board board{};
  int door[3] = {-1, -1, -1};
};

// The board is cleared before loading, so two Loaded values built from two records differ only
// where the records load differently.
Loaded loaded(const std::string& record) {
  Loaded l;
  clearBoard(l.board);
  loadLevelFromRecord(l.board, record, l.door[0], l.door[1], l.door[2]);
  return l;
}

// Keeps the problem kinds in the order readLevelText reported them. This lets a caller compare the
// whole list, as GivesFewReasonsForJunk does, or search it for one kind.
std::vector<Kind> kindsOf(const LevelTextRead& read) {
  std::vector<Kind> kinds;
  for (const LevelProblem& p : read.problems) kinds.push_back(p.kind);
  return kinds;
}

// True when any reported problem has the kind. Other problems may be reported beside it, so the
// bad-text cases check for presence and not for a single problem.
bool has(const LevelTextRead& read, Kind kind) {
  std::vector<Kind> kinds = kindsOf(read);
  return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// The expected text shows the layout: a header line, a name line, a long idea wrapped over two
// idea lines, ten rows of thirteen cell characters, and one proof line.
TEST(LevelText, ShowsTheLegendInAFixture) {
  LevelSource source;
  std::string moves;
  ASSERT_TRUE(readShippedLevel(1, source, moves));
  std::string text = writeLevelText(textOf(source, moves));
  EXPECT_EQ(text,
            "mug cellar level 1\n"
            "name: First Push\n"
            "idea: A box plugs the only way into the cellar; push it through, then\n"
            "idea: tip it onto the pit to keep the floor clear.\n"
            "#############\n"
            "#ccccccccccc#\n"
            "#c@..jjj..Mc#\n"
            "#c...jjj...c#\n"
            "#c.M.B.....E#\n"
            "#c...jjj...c#\n"
            "#c...jjjM.Oc#\n"
            "#cjjjjjjj..c#\n"
            "#ccccccccccc#\n"
            "#############\n"
            "proof: RDDRRRRRDDUURURUDDDUR\n");
}

// Each of the 50 shipped levels must pass a full round trip. The written text may only hold lines
// of at most 72 printable ASCII characters. Read back, it must give the same name, idea and proof,
// and its record must load to the same layers, player position and door values as the shipped
// record.
TEST(LevelText, EveryShippedLevelReadsBackAsTheSameLevel) {
  for (int n = 1; n <= 50; ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    LevelSource source;
    std::string moves;
    ASSERT_TRUE(readShippedLevel(n, source, moves));
    std::string text = writeLevelText(textOf(source, moves));
    for (const std::string& line : splitLines(text, 100)) {
      EXPECT_LE(line.size(), 72u) << line;
      for (char ch : line) EXPECT_TRUE(ch >= ' ' && ch <= '~') << line;
    }
    LevelTextRead read = readLevelText(text);
    // On failure the message shows the first problem's description, or nothing when no problem was
    // given.
    ASSERT_TRUE(read.ok) << (read.problems.empty() ? "" : read.problems[0].what());
    EXPECT_EQ(read.level.name, source.title);
    EXPECT_EQ(read.level.idea, source.idea);
    EXPECT_EQ(read.level.proof, moves);
    // Both sides are compared after loading, not as record text. Any difference the loader would
    // act on shows up, while differences it ignores do not.
    Loaded shipped = loaded(recordText(source)), back = loaded(recordOfLevelText(read.level));
    EXPECT_EQ(0, std::memcmp(shipped.board.baseLayer, back.board.baseLayer, sizeof back.board.baseLayer));
    EXPECT_EQ(0, std::memcmp(shipped.board.objectLayer, back.board.objectLayer, sizeof back.board.objectLayer));
    EXPECT_EQ(shipped.board.playerX, back.board.playerX);
    EXPECT_EQ(shipped.board.playerY, back.board.playerY);
    // The three door values are compared element by element, in the order loadLevelFromRecord
    // reports them.
    EXPECT_TRUE(std::equal(shipped.door, shipped.door + 3, back.door));
  }
}

// The idea goes over lines broken at spaces, so runs of them, even where a
// line breaks, must read back as the text was read.
TEST(LevelText, AnIdeaWithRunsOfSpacesReadsBackAsItWasRead) {
  // The idea mixes a double space, a tab, a run of 60 spaces and a run of 200 spaces, and goes on
  // over a second idea line that starts with blanks. The expected result turns each run into one
  // space and joins the two lines with one space.
  std::string runs = "a box  \t pushed" + std::string(60, ' ') + "into the" + std::string(200, ' ') + "pit";
  LevelTextRead read = readLevelText(std::string(smallLevel) + "idea: " + runs + "\nidea: \t and\tmore\n");
  ASSERT_TRUE(read.ok);
  EXPECT_EQ(read.level.idea, "a box pushed into the pit and more");
  // Writing wraps the idea at spaces. Reading the written text must give the collapsed idea back
  // unchanged, so the line breaks fall only where reading would put a single space anyway.
  LevelTextRead again = readLevelText(writeLevelText(read.level));
  ASSERT_TRUE(again.ok);
  EXPECT_EQ(again.level.idea, read.level.idea);
}

// The text arrives as a mail program might leave it: blank lines before and after, CR LF endings,
// three leading blanks and a trailing space and tab on each line, and a UTF-8 byte order mark in
// front. It must still read as the same level, and writing it again must give smallLevel exactly.
TEST(LevelText, TakesWhatAMailProgramMakesOfIt) {
  std::string mailed = "\r\n  \r\n";
  for (const std::string& line : splitLines(smallLevel, 100)) mailed += "   " + line + " \t\r\n";
  mailed += "\r\n\r\n";
  LevelTextRead read = readLevelText("\xEF\xBB\xBF" + mailed);
  ASSERT_TRUE(read.ok);
  EXPECT_EQ(read.level.name, "Two Steps");
  EXPECT_EQ(read.level.proof, "DURR");
  EXPECT_EQ(writeLevelText(read.level), smallLevel);
}

TEST(LevelText, KeepsAUtf8NameAndCutsALongOne) {
  // A name with non-ASCII UTF-8 letters is kept byte for byte.
  LevelTextRead read = readLevelText(withName("Żółta łódź"));
  ASSERT_TRUE(read.ok);
  EXPECT_EQ(read.level.name, "Żółta łódź");

  // A hundred two-byte letters make 200 bytes. The name is cut to exactly levelNameCap bytes, as
  // the check below requires.
  std::string longName;
  for (int i = 0; i < 100; ++i) longName += "ą";
  read = readLevelText(withName(longName));
  ASSERT_TRUE(read.ok);
  EXPECT_EQ(read.level.name.size(), levelNameCap);  // two bytes a letter, never half of one
}

TEST(LevelText, ReadsALongProofOverSeveralLines) {
  LevelTextRead read = readLevelText(smallLevel);
  ASSERT_TRUE(read.ok);
  // A proof of 152 characters, 150 steps and two dots, is too long for one line. The colon count
  // shows it was spread over three proof lines, and reading joins those lines back into the same
  // string.
  read.level.proof = std::string(150, 'R') + "..";
  std::string text = writeLevelText(read.level);
  EXPECT_EQ(std::count(text.begin(), text.end(), ':'), 4);  // name and three proof lines
  EXPECT_EQ(readLevelText(text).level.proof, read.level.proof);
}

// A bad-text case holds a label, the text, the kind of problem that must be among those reported,
// and the row and column that problem must carry. A value of -1 means that coordinate is not
// checked.
struct BadText {
  const char* what;
  std::string text;
  Kind kind;
  int row, col;
};

TEST(LevelText, SaysWhyATextIsNoLevel) {
  // Most cases change smallLevel by one row or field. Its first 19 characters are the header line
  // "mug cellar level 1\n", so cutting them leaves a text with no header. A header naming level 2
  // is reported the same way.
  const BadText cases[] = {
      {"no header", std::string(smallLevel).substr(19), Kind::noHeader, -1, -1},
      {"a later version", "mug cellar level 2\n" + std::string(smallLevel).substr(19), Kind::noHeader, -1, -1},
      {"row too short", withRow(3, "#..........#\n"), Kind::rowLength, 3, -1},
      {"row too long", withRow(3, "#............#"), Kind::rowLength, 3, -1},
      {"unknown character", withRow(4, "#....?......#"), Kind::unknownCell, 4, 5},
      {"eleven rows", withRow(9, "#############\n#############"), Kind::rowCount, -1, -1},
      {"no keeper", withRow(1, "#.MR........#"), Kind::noKeeper, -1, -1},
      {"two keepers", withRow(3, "#.....@.....#"), Kind::manyKeepers, -1, -1},
      {"no door", withRow(1, "#@M.........#"), Kind::noDoor, -1, -1},
      {"two doors", withRow(3, "#..........R#"), Kind::manyDoors, -1, -1},
      {"closed door, no key", withRow(2, "#...........#"), Kind::noExitKey, -1, -1},
      {"no mug", withRow(1, "#@.R........#"), Kind::noMug, -1, -1},
      {"six mugs", withRow(5, "#MMMMM......#"), Kind::tooManyMugs, -1, -1},
      {"a mug on the frame", withRow(9, "######M######"), Kind::onFrame, 9, 6},
      {"the keeper on the frame", withRow(1, "@.MR........#"), Kind::onFrame, 1, 0},
      {"an emitter inside", withRow(4, "#.....6.....#"), Kind::emitterPlace, 4, 6},
      {"an emitter on the wrong edge", withRow(4, "4...........#"), Kind::emitterPlace, 4, 0},
      {"a wrong move", std::string(smallLevel) + "proof: RRX\n", Kind::badProof, -1, 7},
      {"an unknown field", std::string(smallLevel) + "author: me\n", Kind::unknownField, -1, -1},
      {"a NUL", std::string(smallLevel) + std::string(1, '\0'), Kind::notText, -1, -1},
      {"overlong UTF-8 in the name", withName("\xC0\xAF"), Kind::badName, -1, -1},
      {"a surrogate in the idea", std::string(smallLevel) + "idea: \xED\xA0\x80\n", Kind::badName, -1, -1},
      {"a name of 5000 characters", withName(std::string(5000, 'x')),
       Kind::tooLong, -1, -1},
      {"10 MB", std::string(10 << 20, '#'), Kind::tooLong, -1, -1},
      {"100000 lines", std::string(100000, '\n'), Kind::tooLong, -1, -1},
  };
  // Every case must fail and report its kind, and every problem must have a non-empty description.
  // Row and column are checked only on problems of the case's own kind, and only where the case
  // gives a value of 0 or more.
  for (const BadText& c : cases) {
    SCOPED_TRACE(c.what);
    LevelTextRead read = readLevelText(c.text);
    EXPECT_FALSE(read.ok);
    ASSERT_TRUE(has(read, c.kind));
    for (const LevelProblem& p : read.problems) {
      EXPECT_FALSE(p.what().empty());
      if (p.kind != c.kind) continue;
      if (c.row >= 0) {
        EXPECT_EQ(p.row, c.row);
      }
      if (c.col >= 0) {
        EXPECT_EQ(p.col, c.col);
      }
    }
  }
}

// 3000 bytes cycling from 0x80 upward are all non-ASCII, and they give only noHeader. Ten rows of
// unknown characters could each give many unknownCell problems, yet the list stays at 21 entries
// or fewer and ends with tooManyProblems.
TEST(LevelText, GivesFewReasonsForJunk) {
  std::string junk;
  for (int i = 0; i < 3000; ++i) junk += static_cast<char>(0x80 + i % 0x7f);
  EXPECT_EQ(kindsOf(readLevelText(junk)), std::vector<Kind>{Kind::noHeader});
  std::string manyBad = "mug cellar level 1\n";
  for (int i = 0; i < 10; ++i) manyBad += "?????????????\n";
  LevelTextRead read = readLevelText(manyBad);
  EXPECT_FALSE(read.ok);
  ASSERT_LE(read.problems.size(), 21u);
  EXPECT_EQ(read.problems.back().kind, Kind::tooManyProblems);
}

// Each shipped proof is replayed through checkProof on the game's clock grain. It must prove the
// level, take the level's full count of mugs, and take one step for each move character other than
// '.'.
TEST(LevelProof, ReplaysTheShippedProofsThroughTheGamesFrames) {
  for (int n = 1; n <= 50; ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    LevelSource source;
    std::string moves;
    ASSERT_TRUE(readShippedLevel(n, source, moves));
    ProofCheck check = checkProof(textOf(source, moves), gameClockGrain);
    EXPECT_TRUE(check.proven()) << check.what();
    EXPECT_EQ(check.mugs, mugsInLevel(n));
    EXPECT_EQ(check.steps, static_cast<int>(std::count_if(moves.begin(), moves.end(), [](char m) { return m != '.'; })));
  }
}

// A proof case holds the proof, the expected verdict, the move at which the check ended and the
// mugs taken by then.
struct WrongProof {
  const char* proof;
  ProofCheck::Verdict verdict;
  int move, mugs;
};

TEST(LevelProof, SaysWhereAWrongProofFails) {
  LevelTextRead read = readLevelText(smallLevel);
  ASSERT_TRUE(read.ok);
  // Move counts start at 1 and name the move that decided the verdict. "DURR" is proven at its 4th
  // move. "UR" fails at its 1st move. "DUR" ends after its 3rd move without reaching the door.
  // "RR" is stopped at its 2nd move by the closed door. "DURRL" finishes at its 4th move with a
  // move left over.
  const WrongProof cases[] = {
      {"DURR", ProofCheck::Verdict::proven, 4, 1},
      {"", ProofCheck::Verdict::noProof, 0, 0},
      {"UR", ProofCheck::Verdict::noStep, 1, 0},
      {"DUR", ProofCheck::Verdict::noDoor, 3, 1},
      {"RR", ProofCheck::Verdict::noStep, 2, 1},  // the door is closed without the key
      {"DURRL", ProofCheck::Verdict::endedEarly, 4, 1},
  };
  // Every case reuses the same read level, with only the proof replaced.
  for (const WrongProof& c : cases) {
    SCOPED_TRACE(c.proof);
    read.level.proof = c.proof;
    ProofCheck check = checkProof(read.level, gameClockGrain);
    EXPECT_EQ(check.verdict, c.verdict) << check.what();
    EXPECT_EQ(check.move, c.move);
    EXPECT_EQ(check.mugs, c.mugs);
  }
  // The door opened by its key, but a mug left behind.
  LevelTextRead missed = readLevelText(withRow(3, "#.......M...#"));
  ASSERT_TRUE(missed.ok);
  // A second mug is added to the board. The proof in the text still reaches the opened door, but
  // leaves a mug behind, so the level needed 2 mugs.
  ProofCheck check = checkProof(missed.level, gameClockGrain);
  EXPECT_EQ(check.verdict, ProofCheck::Verdict::missedMugs) << check.what();
  EXPECT_EQ(check.mugsToTake, 2);
}

}  // namespace

namespace {

namespace fs = std::filesystem;

// Each test gets a fresh folder under the system temporary folder. mkdtemp replaces the six X's in
// place, which is why it writes into pattern's own buffer and dir is taken from pattern
// afterwards.
class LevelPack : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "mugcellar-pack-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  // The error_code forms keep teardown from throwing when an entry is already gone. The owner's
  // permissions are given back to locked.txt, which one test strips, before the folder is removed.
  void TearDown() override {
    std::error_code ec;
    fs::permissions(dir + "/locked.txt", fs::perms::owner_all, ec);
    fs::remove_all(dir, ec);
  }
  // Written in binary mode, so the text's bytes reach the file unchanged on any platform.
  void write(const std::string& name, const std::string& text) {
    std::ofstream(dir + "/" + name, std::ios::binary) << text;
  }
  std::string dir;
};

// Replaces the first "Two Steps", which is 9 characters, in smallLevel with the given name.
std::string rewithName(const std::string& name) {
  std::string level = smallLevel;
  return level.replace(level.find("Two Steps"), 9, name);
}

// The second level's board is broken, the third's proof walks into a wall.
std::string threeLevels() {
  // The first "#K" becomes "#?", an unknown cell, so this level's board cannot be read. The other
  // level's proof DURR becomes DUUR.
  std::string broken = rewithName("Broken");
  broken.replace(broken.find("#K"), 2, "#?");
  std::string wrong = rewithName("Wrong Way");
  wrong.replace(wrong.find("proof: DURR"), 11, "proof: DUUR");
  // The extra newline puts a blank line between the first two levels. This shifts the line number
  // the broken level is reported at.
  return rewithName("First") + "\n" + broken + wrong;
}

// A level that fails to read does not end the pack: the level after it is still read. A level
// whose proof fails stays a usable level, and only its proof verdict records the failure.
TEST_F(LevelPack, KeepsEveryLevelPastABrokenOne) {
  Pack pack = readPackText(threeLevels(), "three.txt", gameClockGrain);
  ASSERT_EQ(pack.entries.size(), 3u);
  EXPECT_FALSE(pack.cut);
  const PackEntry &first = pack.entries[0], &broken = pack.entries[1], &wrong = pack.entries[2];
  EXPECT_TRUE(first.ok);
  EXPECT_EQ(first.level.name, "First");
  EXPECT_TRUE(first.proof.proven()) << first.proof.what();
  EXPECT_FALSE(broken.ok);
  ASSERT_FALSE(broken.problems.empty());
  EXPECT_EQ(broken.problems[0].kind, Kind::unknownCell);
  EXPECT_EQ(broken.line, 15);
  EXPECT_TRUE(wrong.ok);  // a level still, shown as unproven
  EXPECT_EQ(wrong.level.name, "Wrong Way");
  EXPECT_EQ(wrong.proof.verdict, ProofCheck::Verdict::noStep);
  EXPECT_EQ(wrong.proof.move, 3);
}

// From a folder, files are read in name order, and a file with two levels gives two entries. A
// file with no level gives an entry with no reading error. A file that cannot be opened, or a
// symlink pointing to itself, gives an entry with a reading error. The directory d.txt and the
// loop symlink back to the folder give no entry.
TEST_F(LevelPack, ReadsAFolderInNameOrderPastWhatIsNoLevelFile) {
  write("b.txt", rewithName("Second") + rewithName("Third"));
  write("a.txt", rewithName("First"));
  write("c.txt", "hello\n");
  write("locked.txt", rewithName("Locked"));
  fs::permissions(dir + "/locked.txt", fs::perms::none);
  fs::create_directory(dir + "/d.txt");
  fs::create_directory_symlink(dir, dir + "/loop");
  fs::create_symlink(dir + "/self", dir + "/self");
  Pack pack = readPack(dir, gameClockGrain);
  std::vector<std::string> seen;
  for (const PackEntry& e : pack.entries)
    seen.push_back(e.file + ":" + (e.ok ? e.level.name : e.unread.empty() ? "broken" : "unread"));
  // geteuid of 0 means the process runs as root.
  bool root = ::geteuid() == 0;  // root reads a file whatever its permissions
  std::vector<std::string> expected{"a.txt:First", "b.txt:Second", "b.txt:Third", "c.txt:broken",
                                    root ? "locked.txt:Locked" : "locked.txt:unread", "self:unread"};
  EXPECT_EQ(seen, expected);
}

// From 10000 levels in one file, only the first packLevelCap are kept and the pack is marked cut.
// The last kept level, numbered from 0, still has its proof checked. Before the next level, a
// megabyte of NUL bytes becomes one tooLong entry and does not hide the level after it. A missing
// file gives an entry with a reading error.
TEST_F(LevelPack, LeavesOutWhatIsBeyondItsCaps) {
  std::string many;
  for (int i = 0; i < 10000; ++i) many += rewithName("Level " + std::to_string(i));
  write("many.txt", many);
  Pack pack = readPack(dir + "/many.txt", gameClockGrain);
  EXPECT_TRUE(pack.cut);
  ASSERT_EQ(pack.entries.size(), packLevelCap);
  EXPECT_EQ(pack.entries.back().level.name, "Level " + std::to_string(packLevelCap - 1));
  EXPECT_TRUE(pack.entries.back().proof.proven());

  Pack junk = readPackText(std::string(1 << 20, '\0') + "\n" + rewithName("After"), "junk.txt", gameClockGrain);
  ASSERT_EQ(junk.entries.size(), 2u);
  EXPECT_EQ(junk.entries[0].problems.at(0).kind, Kind::tooLong);
  EXPECT_EQ(junk.entries[1].level.name, "After");
  EXPECT_TRUE(readPack(dir + "/none.txt", gameClockGrain).entries.at(0).unread.size() > 0);
}

}  // namespace
