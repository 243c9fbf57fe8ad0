/*
 * Tests the level editor's draft model, the search that proves a level can be finished, saving own
 * levels, and the proof kept on save. Fixture boards are ten rows of thirteen legend characters
 * turned into codes by levelOf. Drafts change through placeCode, clearCell and changeField, and
 * each change is taken back by undoEdit from draft.before. proveLevel searches within a budget of
 * positions, ProofBadge answers for the last edited board once edits pause, and saveOwnLevel
 * writes numbered files under gamePaths.dataDir.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "board/level_draft.h"
#include "data/paths.h"
#include "platform/platform.h"
#include "play/own_levels.h"
#include "play/proof_badge.h"
#include "solve/level_proof.h"
#include "support/no_cancel.h"

namespace {

// Ten rows of thirteen legend characters.
LevelText levelOf(const char* const (&rows)[boardRows]) {
  // Each character becomes a code through codeOfLegend, and every fixture gets the same name.
  // Codes are indexed [row][col].
  LevelText level;
  level.name = "Fixture";
  for (int r = 0; r < boardRows; ++r)
    for (int c = 0; c < boardCols; ++c) level.codes[r][c] = codeOfLegend(rows[r][c]);
  return level;
}

const char* const openRoom[boardRows] = {
    "#############", "#@..........#", "#...M.......#", "#...........#", "#.....K.....#",
    "#...........#", "#..M.....M..#", "#...........#", "#...........#", "######D######",
};

// The same room as openRoom, with '#' cells closed around the K. The search answers cannotFinish
// with reason keyWalledIn.
const char* const keyWalledIn[boardRows] = {
    "#############", "#@..........#", "#...M.......#", "#...........#", "#.........#.#",
    "#........#K##", "#..M......#.#", "#...........#", "#...........#", "######D######",
};

// A mug the keeper reaches only over a pit no box can fill: the search runs
// through every position and finds none with every mug.
const char* const mugOverAPit[boardRows] = {
    "#############", "#@..........#", "#...........#", "#...........#", "#.....K.....#",
    "#...........#", "#.........kkk", "#.........OMk", "#.........kkk", "######D######",
};

// A linear scan; it is true if any problem has the kind.
bool hasKind(const std::vector<LevelProblem>& problems, LevelProblem::Kind kind) {
  for (const LevelProblem& p : problems)
    if (p.kind == kind) return true;
  return false;
}

TEST(LevelDraft, TheTwoFieldsAreWalledAsTheShippedLevels) {
  LevelDraft framed = emptyDraft(FieldKind::framed), full = emptyDraft(FieldKind::full);
  EXPECT_EQ(fieldKindOf(framed.level.codes), FieldKind::framed);
  EXPECT_EQ(fieldKindOf(full.level.codes), FieldKind::full);
  // The framed field's cell next to the corner is not floor, and its floor starts one cell further
  // in. The full field's floor reaches the cell next to the edge.
  EXPECT_EQ(framed.level.codes[1][1], 24);
  EXPECT_EQ(framed.level.codes[2][2], codeFloor);
  EXPECT_EQ(full.level.codes[1][1], codeFloor);
  // Code 21 on the full field's edge is the code clearCell restores on the edge below.
  EXPECT_EQ(full.level.codes[0][5], 21);
  // Changing the field is an edit, taken back as one.
  ASSERT_TRUE(changeField(full, FieldKind::framed));
  EXPECT_EQ(fieldKindOf(full.level.codes), FieldKind::framed);
  EXPECT_FALSE(changeField(full, FieldKind::framed));
  ASSERT_TRUE(undoEdit(full));
  EXPECT_EQ(fieldKindOf(full.level.codes), FieldKind::full);
}

TEST(LevelDraft, PlacingClearingAndTakingBack) {
  LevelDraft draft = emptyDraft(FieldKind::full);
  // placeCode takes (col, row). It returns false, keeping no history entry, for no change, for
  // column 13 off the board, and for a code not in the legend.
  EXPECT_TRUE(placeCode(draft, 3, 4, codeMug));
  EXPECT_FALSE(placeCode(draft, 3, 4, codeMug)) << "no change, nothing kept";
  EXPECT_FALSE(placeCode(draft, 13, 4, codeMug)) << "off the board";
  EXPECT_FALSE(placeCode(draft, 2, 2, 999)) << "no code of the legend";
  EXPECT_TRUE(placeCode(draft, 0, 4, codeEmitterRight));
  EXPECT_TRUE(clearCell(draft, 3, 4));
  EXPECT_EQ(draft.level.codes[4][3], codeFloor);
  EXPECT_TRUE(clearCell(draft, 0, 4));
  EXPECT_EQ(draft.level.codes[4][0], 21) << "the edge clears to its wall";
  // Two placements and two clears make four entries, and undo takes them back newest first.
  ASSERT_EQ(draft.before.size(), 4u);
  ASSERT_TRUE(undoEdit(draft));
  EXPECT_EQ(draft.level.codes[4][0], codeEmitterRight);
  ASSERT_TRUE(undoEdit(draft));
  EXPECT_EQ(draft.level.codes[4][3], codeMug);
  ASSERT_TRUE(undoEdit(draft));
  EXPECT_EQ(draft.level.codes[4][0], 21);
  ASSERT_TRUE(undoEdit(draft));
  EXPECT_EQ(draft.level.codes, emptyDraft(FieldKind::full).level.codes);
  EXPECT_FALSE(undoEdit(draft));
}

TEST(LevelDraft, TheHistoryKeepsItsNewestEdits) {
  LevelDraft draft = emptyDraft(FieldKind::full);
  // Codes alternate, so every call is a real change; after draftHistoryCap + 10 edits only the
  // newest draftHistoryCap remain.
  for (size_t i = 0; i < draftHistoryCap + 10; ++i) placeCode(draft, 2, 2, i % 2 ? int(codeMug) : int(objBox));
  EXPECT_EQ(draft.before.size(), draftHistoryCap);
}

TEST(LevelDraft, TheReasonsNameWhatKeepsTheBoardFromPlay) {
  using Kind = LevelProblem::Kind;
  struct Case {
    const char* name;
    std::vector<std::pair<Cell, int>> placed;
    FieldKind field;
    Kind kind;
    // Only onFrame names a cell here: {5, 0} is column 5 of the top row.
    Cell cell;  // {-1, -1} where none is named
  } cases[] = {
      {"empty", {}, FieldKind::full, Kind::noKeeper, {-1, -1}},
      {"two keepers", {{{2, 2}, codePlayerStart}, {{3, 3}, codePlayerStart}}, FieldKind::full, Kind::manyKeepers, {-1, -1}},
      {"no door", {{{2, 2}, codePlayerStart}}, FieldKind::full, Kind::noDoor, {-1, -1}},
      {"a thing on the frame", {{{5, 0}, codeMug}}, FieldKind::full, Kind::onFrame, {5, 0}},
      {"four mugs in a framed field",
       {{{2, 2}, codeMug}, {{3, 2}, codeMug}, {{4, 2}, codeMug}, {{5, 2}, codeMug}},
       FieldKind::framed, Kind::tooManyMugs, {-1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LevelDraft draft = emptyDraft(c.field);
    for (auto [cell, code] : c.placed) placeCode(draft, cell.col, cell.row, code);
    std::vector<LevelProblem> problems = draftProblems(draft.level);
    ASSERT_TRUE(hasKind(problems, c.kind));
    for (const LevelProblem& p : problems) {
      if (p.kind != c.kind) continue;
      EXPECT_EQ(p.col, c.cell.col);
      EXPECT_EQ(p.row, c.cell.row);
    }
  }
  LevelDraft fourInFull = emptyDraft(FieldKind::full);
  for (int c = 2; c < 6; ++c) placeCode(fourInFull, c, 2, codeMug);
  // The same four mugs that are too many in a framed field are allowed in a full one.
  EXPECT_FALSE(hasKind(draftProblems(fourInFull.level), Kind::tooManyMugs)) << "a full field holds five";
}

TEST(ProofBadgeSearch, StatesOnSmallBoards) {
  using State = BadgeAnswer::State;
  using Reason = BadgeAnswer::Reason;
  // Adding a second start makes draftProblems fail before any search, so the reason is problems.
  LevelText twoKeepers = levelOf(openRoom);
  twoKeepers.codes[3][3] = codePlayerStart;
  struct Case {
    const char* name;
    LevelText level;
    size_t budget;
    State state;
    Reason reason;
  } cases[] = {
      {"open room", levelOf(openRoom), badgeSearchBudget, State::proven, Reason::none},
      {"key walled in", levelOf(keyWalledIn), badgeSearchBudget, State::cannotFinish, Reason::keyWalledIn},
      {"a mug over a pit", levelOf(mugOverAPit), badgeSearchBudget, State::cannotFinish, Reason::none},
      {"two keepers", twoKeepers, badgeSearchBudget, State::cannotFinish, Reason::problems},
      {"a budget too small", levelOf(openRoom), 5, State::budgetSpent, Reason::none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // goOn lets the search run to the end of its budget. A budget of 5 runs out on the open room
    // before a proof is found.
    BadgeAnswer a = proveLevel(c.level, c.budget, goOn);
    EXPECT_EQ(a.state, c.state);
    EXPECT_EQ(a.reason, c.reason);
    if (c.state != State::proven) continue;
    LevelText proven = c.level;
    proven.proof = a.moves;
    // A proven answer must replay through checkProof, and its step count must equal its number of
    // moves.
    EXPECT_TRUE(checkProof(proven, gameClockGrain).proven()) << a.moves;
    EXPECT_EQ(a.steps, static_cast<int>(a.moves.size()));
  }
}

// The badge is polled on a clock the test moves: searching until the pause
// after the last edit is over and the search has answered.
TEST(ProofBadgeSearch, AnEditStartsANewSearchOnlyAfterThePause) {
  ProofBadge badge;
  badge.edited(levelOf(keyWalledIn), 10.0);
  badge.edited(levelOf(openRoom), 10.1);
  // Each edit gets a new search number, even one made before the pause after the first has ended.
  EXPECT_EQ(badge.searchNumber(), 2);
  badge.poll(10.1 + badgeDebounce / 2);
  EXPECT_EQ(badge.answer().state, BadgeAnswer::State::searching);
  // Polling at 11.0 is taken to be past the pause. The loop sleeps 1 ms between polls, for up to
  // 60,000 polls, until the answer leaves searching.
  for (int i = 0; i < 60'000 && badge.answer().state == BadgeAnswer::State::searching; ++i) {
    badge.poll(11.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(badge.answer().state, BadgeAnswer::State::proven) << "the last edit's board, not the first";
  // A new edit drops the previous answer at once, without waiting for a poll.
  badge.edited(levelOf(openRoom), 12.0);
  EXPECT_EQ(badge.answer().state, BadgeAnswer::State::searching) << "an edit drops the answer before";
}

// A data folder of the test's own.
class OwnLevelFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp fills in the X's to make a fresh folder. dataDir ends in '/' because the paths below
    // are joined to it by plain concatenation.
    char pattern[] = "/tmp/own_levels_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = std::string(pattern) + "/";
    kept_ = gamePaths;
    gamePaths.dataDir = dir_;
  }
  void TearDown() override {
    // The saved paths are restored before the folder is removed, so no later test points into a
    // deleted folder.
    gamePaths = kept_;
    std::filesystem::remove_all(dir_);
  }
  static std::string read(const std::string& path) {
    // Reads the whole file as bytes; a file that cannot be opened reads as empty.
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  std::string dir_;
  GamePaths kept_;
};

TEST_F(OwnLevelFolder, SavingTakesTheFirstFreeNumberAndNeverWritesOverAnother) {
  LevelText level = levelOf(openRoom);
  // A level is saved with the proof its search found.
  level.proof = proveLevel(level, badgeSearchBudget, goOn).moves;
  std::string saved, error;
  ASSERT_TRUE(saveOwnLevel(level, "", saved, error)) << error;
  EXPECT_EQ(saved, dir_ + "levels/001.txt");
  std::filesystem::remove(dir_ + "levels/001.txt");
  // A folder named 001.txt and a foreign 002.txt both count as taken, so the next save goes to
  // 003.txt and 002.txt is left as it was.
  std::filesystem::create_directory(dir_ + "levels/001.txt");  // a folder of the name
  std::ofstream(dir_ + "levels/002.txt") << "someone else's";
  ASSERT_TRUE(saveOwnLevel(level, "", saved, error)) << error;
  EXPECT_EQ(saved, dir_ + "levels/003.txt");
  EXPECT_EQ(read(dir_ + "levels/002.txt"), "someone else's");
  LevelTextRead back = readLevelText(read(saved));
  ASSERT_TRUE(back.ok);
  EXPECT_EQ(back.level.codes, level.codes);
  EXPECT_EQ(back.level.proof, level.proof);
  EXPECT_EQ(back.level.name, level.name);
  // The file being edited is saved back to, and nothing else is made.
  level.name = "Renamed";
  // A save with a path given rewrites that file. No new number is taken and no temporary file is
  // left in the folder.
  ASSERT_TRUE(saveOwnLevel(level, dir_ + "levels/002.txt", saved, error)) << error;
  EXPECT_EQ(readLevelText(read(dir_ + "levels/002.txt")).level.name, "Renamed");
  EXPECT_FALSE(std::filesystem::exists(dir_ + "levels/004.txt"));
  for (const auto& entry : std::filesystem::directory_iterator(dir_ + "levels"))
    EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << "no temporary left: " << entry.path();
}

TEST_F(OwnLevelFolder, AFolderThatCannotBeMadeIsAReasonNotASave) {
  // A plain file where the levels folder should be stops the save: it returns false with an error
  // and no saved path.
  std::ofstream(dir_ + "levels") << "a file where the folder goes";
  std::string saved, error;
  EXPECT_FALSE(saveOwnLevel(levelOf(openRoom), "", saved, error));
  EXPECT_NE(error, "");
  EXPECT_EQ(saved, "");
}

TEST(SaveProof, OnlyAProvenBadgeOrAPlayTestWithEveryMugGivesOne) {
  LevelText level = levelOf(openRoom);
  // A default BadgeAnswer stands for a badge that has not proven the level.
  BadgeAnswer proven = proveLevel(level, badgeSearchBudget, goOn), searching;
  ASSERT_EQ(proven.state, BadgeAnswer::State::proven);
  LevelText twoKeepers = level;
  twoKeepers.codes[3][3] = codePlayerStart;
  // Right along row 1 misses every mug and the door.
  struct Case {
    const char* name;
    const LevelText& level;
    const BadgeAnswer& badge;
    std::string played;
    SaveRefusal refusal;
  } cases[] = {
      {"the badge's way", level, proven, "", SaveRefusal::none},
      {"the play-test's way", level, searching, proven.moves, SaveRefusal::none},
      {"nothing proves it", level, searching, "", SaveRefusal::noProof},
      {"a play-test short of the door", level, searching, "RRRR", SaveRefusal::proofFails},
      {"problems come first", twoKeepers, proven, proven.moves, SaveRefusal::problems},
  };
  // Problems are checked before any proof. Otherwise the badge's moves are used, or else the
  // played moves if they replay to the end. The proof is filled only when the save is allowed.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string proof;
    EXPECT_EQ(proofForSave(c.level, c.badge, c.played, proof), c.refusal);
    EXPECT_EQ(proof, c.refusal == SaveRefusal::none ? proven.moves : "");
  }
}

}  // namespace
