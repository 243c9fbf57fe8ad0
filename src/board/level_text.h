// A level as a short text a person can read, type and send by mail or chat:
//
//   mug cellar level 1
//   name: First Push
//   idea: (optional) what the level teaches
//   ten rows of thirteen legend characters
//   proof: RDDRRRRRDD...   (a move string; long ones go on over more proof: lines)
//
// ASCII but for the name and the idea, which are UTF-8. CR LF, blank lines
// and spaces around a line are all taken as they come from a mail program.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "board/board.h"

inline constexpr std::string_view levelTextHeader = "mug cellar level 1";

// Far above any real level, so that junk costs no more than a whole good one.
inline constexpr size_t levelTextCap = 16 * 1024;
inline constexpr size_t levelTextLineCap = 1024;
inline constexpr size_t levelNameCap = 80;   // bytes of UTF-8, cut between characters
inline constexpr size_t levelIdeaCap = 600;
inline constexpr size_t levelProofCap = 4000; // moves
// The most mugs a level holds: the result screen's points count up to five.
inline constexpr int levelMugCap = 5;

// One character per cell: the level file holds one code per cell (a box on
// a cage is a code of its own, 18) and the load makes both layers of it, so
// the board needs no second block for what lies under the things.
struct LegendEntry {
  char ch;
  int code;
  const char* meaning;
};
extern const std::array<LegendEntry, 54> levelLegend;

// The code a legend character stands for, -1 for none; and back ('\0' for a
// code the legend does not hold).
int codeOfLegend(char ch);
char legendOf(int code);

struct LevelText {
  std::string name;
  std::string idea;
  std::string proof;  // moves only: R L U D and '.'
  std::array<std::array<int, boardCols>, boardRows> codes{};  // [row][col], the level file's codes
};

// Why a text is no level, or a level the game cannot load. The editor to
// come words these in the player's language; what() is the English.
struct LevelProblem {
  enum class Kind {
    tooLong,        // the text, or one of its lines, is beyond its cap
    notText,        // a NUL or a byte that is no character of the format
    noHeader,       // the first line is not the format's header
    badName,        // the name or the idea is not UTF-8
    unknownField,   // a "word:" line the format does not know
    badProof,       // a character that is no move, or too many moves
    rowLength,      // a row is not 13 characters
    rowCount,       // not 10 rows
    unknownCell,    // a character that is not in the legend
    noKeeper,
    manyKeepers,
    noDoor,
    manyDoors,
    noExitKey,      // the door is closed and nothing opens it
    noMug,
    tooManyMugs,
    onFrame,        // a thing on the board's edge, where only walls, the door and emitters stand
    emitterPlace,   // an emitter not on the edge it fires from
    tooManyProblems,
  };
  Kind kind;
  int row = -1, col = -1;  // from 0, where a cell or a row is meant
  int count = 0;           // what was found, where a number is meant
  std::string what() const;
};

struct LevelTextRead {
  bool ok = false;  // a level came out; problems is then empty
  LevelText level;
  std::vector<LevelProblem> problems;
};

// The header line, as a mail program may have left it (spaces, case).
bool isLevelTextHeader(std::string_view line);

std::string writeLevelText(const LevelText& level);
LevelTextRead readLevelText(std::string_view text);

// What keeps a board from being loaded and played; empty when nothing does.
std::vector<LevelProblem> checkLevelBoard(const LevelText& level);

using LevelCodes = std::array<std::array<int, boardCols>, boardRows>;  // [row][col]

// A board's 11 plain lines of the level file (without line ends), under header.
std::vector<std::string> recordLinesOf(const LevelCodes& codes, const char* header);

// The level as a record of the plain level lines (data/level_file.h), as
// loadLevelFromRecord and the solver's game frames read it.
std::string recordOfLevelText(const LevelText& level);

// Emitters stand on the edge they fire from, off its corners.
bool emitterOnItsEdge(int code, int col, int row);

// 16 hexadecimal digits of a hash of the board's codes: what names a level's
// record whatever its file, its name or its proof.
std::string boardKey(const LevelCodes& codes);
