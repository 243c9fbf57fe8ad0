/*
 * Keeps the fewest steps per level in memory and in steps.txt. readStepBests clears the table and
 * checks that the file is plausible text. It feeds each parsed "level N = S" line to recordSteps,
 * then clears the changed flag, because reading is no change. recordSteps and resetStepBests set
 * the flag, and writeStepBests writes only while it is set, clearing it after success.
 */
#include "data/step_bests.h"

#include <algorithm>
#include <string_view>

#include "data/files.h"
#include "data/paths.h"
#include "data/problems.h"

StepBests stepBests{};

namespace {

constexpr size_t stepBestsFileCap = 4 * 1024;  // 50 lines of at most 19 bytes, and room for hand edits
constexpr const char* heading = "# fewest steps to the door with every mug";

void skipBlanks(std::string_view text, size_t& p) {
  while (p < text.size() && (text[p] == ' ' || text[p] == '\t')) ++p;
}

bool takeWord(std::string_view text, size_t& p, std::string_view word) {
  skipBlanks(text, p);
  if (text.substr(p, word.size()) != word) return false;
  p += word.size();
  return true;
}

// Digits only, no more than fit below a billion: a sign or a huge figure is no figure.
bool takeNumber(std::string_view text, size_t& p, int& value) {
  skipBlanks(text, p);
  size_t start = p;
  long long v = 0;
  // At most nine digits are taken, so v stays below a billion.
  for (; p < text.size() && text[p] >= '0' && text[p] <= '9' && p - start < 9; ++p) v = v * 10 + (text[p] - '0');
  // Fails when no digit was read, as in "-5" or "=", or when a tenth digit follows, so a long
  // figure is rejected whole rather than split.
  if (p == start || (p < text.size() && text[p] >= '0' && text[p] <= '9')) return false;
  value = static_cast<int>(v);
  return true;
}

// "level N = S", blanks around each part and a CR at the end allowed.
bool parseBest(std::string_view line, int& level, int& steps) {
  size_t p = 0;
  if (!takeWord(line, p, "level") || !takeNumber(line, p, level) || !takeWord(line, p, "=") ||
      !takeNumber(line, p, steps))
    return false;
  // "level 7 = 120\r" ends here at the line's end with level 7 and steps 120; "level 7 = 120 x"
  // fails.
  skipBlanks(line, p);
  if (p < line.size() && line[p] == '\r') ++p;
  return p == line.size() && level >= 1 && level <= 50 && steps >= 1 && steps <= maxStoredSteps;
}

bool ignorable(std::string_view line) {
  size_t p = 0;
  skipBlanks(line, p);
  // Blank lines, comments and a lone CR are not counted as dropped lines.
  return p == line.size() || line[p] == '#' || line.substr(p) == "\r";
}

// The lines of a whole text file of ours; false when it is not one.
bool bestsText(const std::string& path, std::string& bytes) {
  if (!readDataFile(path.c_str(), stepBestsFileCap, bytes)) return false;
  const char* why = nullptr;
  if (bytes.empty())
    why = "is empty";
  else if (bytes.size() >= stepBestsFileCap)
    why = "is too long to be the game's";
  else if (bytes.find('\0') != std::string::npos)
    why = "is not a text file";
  if (!why) return true;
  reportProblem(path + " " + why + ": no fewest steps read from it");
  return false;
}

}  // namespace

void readStepBests() {
  stepBests = StepBests{};
  std::string bytes;
  if (!bestsText(gamePaths.stepBests, bytes)) return;
  int dropped = 0;
  for (const std::string& line : splitLines(bytes, stepBestsFileCap)) {
    int level = 0, steps = 0;
    // recordSteps keeps the smaller of two lines for one level: "level 3 = 40" then "level 3 = 35"
    // leaves 35.
    if (parseBest(line, level, steps))
      recordSteps(level, steps);
    else if (!ignorable(line))
      ++dropped;
  }
  // Cleared because recordSteps set the flag while loading, and the table now matches the file.
  stepBests.changed = false;
  if (dropped > 0)
    reportProblem(gamePaths.stepBests + ": " + std::to_string(dropped) + " lines are no level's fewest steps: ignored");
}

std::string stepBestsFileText() {
  std::string out = std::string(heading) + "\n";
  for (int level = 1; level <= 50; ++level)
    if (stepBests.fewest[level] > 0)
      out += "level " + std::to_string(level) + " = " + std::to_string(stepBests.fewest[level]) + "\n";
  return out;
}

bool writeStepBests(std::string& error) {
  // With nothing changed there is no write, and error is left untouched.
  if (!stepBests.changed) return true;
  if (!saveFilesTogether({{gamePaths.stepBests, stepBestsFileText()}}, error)) return false;
  stepBests.changed = false;
  return true;
}

void recordSteps(int level, int steps) {
  if (level < 1 || level > 50 || steps < 1) return;
  int& best = stepBests.fewest[level];
  // A tie or a longer walk keeps the best; 0 means no best, so any first walk is stored.
  if (best != 0 && best <= steps) return;
  // Capped at maxStoredSteps so that the written line still passes parseBest's range check on the
  // next start.
  best = std::min(steps, maxStoredSteps);
  stepBests.changed = true;
}

int fewestSteps(int level) { return level >= 1 && level <= 50 ? stepBests.fewest[level] : 0; }

void resetStepBests() {
  for (int& best : stepBests.fewest) {
    // The flag is set only when a best existed, so resetting an empty table writes nothing.
    if (best != 0) stepBests.changed = true;
    best = 0;
  }
}
