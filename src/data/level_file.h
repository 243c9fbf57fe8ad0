// The two forms of the level file.
#pragma once

#include <string>
#include <vector>

constexpr int recordSize = 544;   // bytes per level record, CR LF included
constexpr int levelShift = 11;    // stored bytes are plain bytes + 11
constexpr int levelFileLines = 550;
constexpr int linesPerRecord = 11;

// One line of the stored file to plain and back (line ends not included).
std::string decodeLine(const std::string& stored);
std::string encodeLine(const std::string& plain);

// The 550 plain lines as one file: each line followed by CR LF.
std::string joinLevelLines(const std::vector<std::string>& lines);

// The plain level file's 550 lines, decoded from data.txt at start-up: the
// master copy while the game runs. Levels load from it and saves encode it,
// so a dataXX.txt left by an earlier run (killed, or on a full disk) is never
// read; dataXX.txt is only written for the run's length.
extern std::vector<std::string> plainLevelLines;

// Start-up: data.txt decoded into plainLevelLines and written out as
// dataXX.txt; a missing file gives 550 empty lines. False, with a line on
// a problem reported, when dataXX.txt could not be written (the levels still load).
bool decodeStoredLevelFile();

// Saving: data.txt's bytes from plainLevelLines with line 1 replaced by the
// unlocked level; false (data.txt to be left as it is) while the lines are
// not all there.
bool storedLevelFileText(int unlockedLevel, std::string& bytes);

// Tests and tools: the lines of a plain file's bytes, as if decoded at start-up.
void usePlainLevelText(const std::string& plain);

// Byte offset of level n's record in the plain file.
constexpr long recordOffset(int level) { return static_cast<long>(recordSize) * (level - 1); }

// Lines 11(level - 1) + 1 to 11 level of the plain file, each with CR LF.
std::string recordOfLevel(const std::vector<std::string>& lines, int level);

// Tools: level n's record in plainLevelLines replaced by its 11 plain lines
// (without line ends); false when n is no level of the file.
bool putLevelRecord(int level, const std::vector<std::string>& recordLines);
