/*
 * Converts between the level text a person types and the board codes the game loads, and checks
 * that a board can be played. readLevelText rejects an oversized text or one with control bytes,
 * drops a byte order mark and leading blank lines, and requires the header. Reader then sorts each
 * later line into a name:, idea: or proof: field or a board row, and its board, words and moves
 * steps build a LevelText, each adding problems. Only a read with no problems goes on to
 * checkLevelBoard, while writeLevelText, recordOfLevelText and boardKey turn a LevelText back into
 * text, a numeric record or a key.
 */
#include "board/level_text.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "board/moves.h"
#include "data/files.h"
#include "data/level_file.h"
#include "data/text_table.h"

// Things in upper case and signs, the walls' looks in lower case: a board
// reads as its things on a plain ground. A deadly trap is left out: traps
// start safe and the cycle turns them.
const std::array<LegendEntry, 54> levelLegend = {{
    {'.', codeFloor, "floor"},
    {'@', codePlayerStart, "the keeper's start"},
    {'M', codeMug, "mug"},
    {'K', codeExitKey, "exit key"},
    {'U', codeDoorClosedUp, "exit door, closed, opening up"},
    {'D', codeDoorClosedDown, "exit door, closed, opening down"},
    {'R', codeDoorClosedRight, "exit door, closed, opening right"},
    {'L', codeDoorClosedLeft, "exit door, closed, opening left"},
    {'N', codeDoorUp, "exit door, open, up"},
    {'S', codeDoorDown, "exit door, open, down"},
    {'E', codeDoorRight, "exit door, open, right"},
    {'W', codeDoorLeft, "exit door, open, left"},
    {'C', codeCageKey, "cage key"},
    {'X', codeCage, "cage"},
    {'B', objBox, "box"},
    {'Q', objCagedBox, "box in a cage"},
    {'Z', objSlider, "slider"},
    {'>', codePadRight, "jump pad, right"},
    {'<', codePadLeft, "jump pad, left"},
    {'^', codePadUp, "jump pad, up"},
    {'V', codePadDown, "jump pad, down"},
    {'O', codePit, "pit"},
    {'~', codeWater, "water"},
    {'=', codeFilledWater, "filled water"},
    {'T', codeTrapSafe, "trap"},
    {'6', codeEmitterRight, "emitter firing right (column 1)"},
    {'2', codeEmitterDown, "emitter firing down (row 1)"},
    {'4', codeEmitterLeft, "emitter firing left (column 13)"},
    {'8', codeEmitterUp, "emitter firing up (row 10)"},
    {'%', codeBlocker, "blocker"},
    {'#', 21, "wall (the board's frame)"},
    {'a', 22, "wall look a"}, {'b', 23, "wall look b"}, {'c', 24, "wall look c"}, {'d', 25, "wall look d"},
    {'e', 26, "wall look e"}, {'f', 27, "wall look f"}, {'g', 28, "wall look g"}, {'h', 29, "wall look h"},
    {'i', 30, "wall look i"}, {'j', 31, "wall look j"}, {'k', 32, "wall look k"}, {'l', 33, "wall look l"},
    {'m', 34, "wall look m"}, {'n', 35, "wall look n"}, {'o', 36, "wall look o"}, {'p', 37, "wall look p"},
    {'q', 38, "wall look q"}, {'r', 39, "wall look r"}, {'s', 40, "wall look s"}, {'t', 41, "wall look t"},
    {'u', 42, "wall look u"}, {'v', 43, "wall look v"}, {'w', 45, "wall look w"},
}};

// A linear scan of the 54 entries; each character appears once, so the first match is the only
// one.
int codeOfLegend(char ch) {
  for (const LegendEntry& e : levelLegend)
    if (e.ch == ch) return e.code;
  return -1;
}

// A code with no entry gives '\0', which writeLevelText writes as '?' so that reading that text
// back reports an unknown cell.
char legendOf(int code) {
  for (const LegendEntry& e : levelLegend)
    if (e.code == code) return e.ch;
  return '\0';
}

namespace {

// Rows and columns count from 0 in a LevelProblem and from 1 for the reader: row 0, col 12 reads
// "row 1, column 13".
std::string cellName(int row, int col) {
  return "row " + std::to_string(row + 1) + ", column " + std::to_string(col + 1);
}

}  // namespace

// For tooLong a row below 0 means the whole text; for badProof a count above 0 means the move cap
// was passed, otherwise col is the bad character's index in the joined proof.
std::string LevelProblem::what() const {
  switch (kind) {
    case Kind::tooLong: return row < 0 ? "the text is too long for a level" : "line " + std::to_string(row + 1) + " is too long";
    case Kind::notText: return "this is not text: it holds a NUL or a control character";
    case Kind::noHeader: return "the first line is not \"" + std::string(levelTextHeader) + "\"";
    case Kind::badName: return "the name or the idea is not valid UTF-8";
    case Kind::unknownField: return "line " + std::to_string(row + 1) + " is no field of a level (name:, idea:, proof:)";
    case Kind::badProof:
      return count > 0 ? "the proof has more than " + std::to_string(levelProofCap) + " moves"
                       : "the proof's character " + std::to_string(col + 1) + " is not one of R L U D .";
    case Kind::rowLength:
      return "board row " + std::to_string(row + 1) + " has " + std::to_string(count) + " characters, not 13";
    case Kind::rowCount: return "the board has " + std::to_string(count) + " rows, not 10";
    case Kind::unknownCell: return "unknown character at " + cellName(row, col);
    case Kind::noKeeper: return "there is no keeper (@)";
    case Kind::manyKeepers: return "there are " + std::to_string(count) + " keepers; one is needed";
    case Kind::noDoor: return "there is no exit door";
    case Kind::manyDoors: return "there are " + std::to_string(count) + " exit doors; one is needed";
    case Kind::noExitKey: return "the exit door is closed and there is no exit key";
    case Kind::noMug: return "there is no mug";
    case Kind::tooManyMugs:
      return "there are " + std::to_string(count) + " mugs; a level holds at most " + std::to_string(levelMugCap);
    case Kind::onFrame: return "only walls, the door and emitters stand on the board's edge: " + cellName(row, col);
    case Kind::emitterPlace: return "an emitter stands on the edge it fires from: " + cellName(row, col);
    case Kind::tooManyProblems: return "and more";
  }
  return "";
}

namespace {

constexpr size_t problemCap = 20;

std::string_view trimmed(std::string_view s) {
  auto space = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

// The idea is written over several lines broken at spaces, which the read
// joins with one: a run of spaces or tabs is one space, or a text read and
// written again would not be the same.
std::string oneSpaced(std::string_view s) {
  // A run of spaces or tabs anywhere, leading ones included, becomes one space: "a \t b" gives "a
  // b"; the trimmed call in words() removes a space left at either end.
  std::string out;
  for (char ch : s) {
    bool space = ch == ' ' || ch == '\t';
    if (!space) out += ch;
    else if (out.empty() || out.back() != ' ') out += ' ';
  }
  return out;
}

// Tab, CR and LF pass as spacing and line breaks and DEL counts as control, while bytes from 0x80
// up pass so that UTF-8 in the name and idea reaches words().
bool isControl(unsigned char ch) { return (ch < 0x20 && ch != '\t' && ch != '\r' && ch != '\n') || ch == 0x7f; }

// Setting bit 0x20 on both sides folds ASCII upper case to lower, so "MUG Cellar Level 1" matches
// the header.
bool sameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if ((a[i] | 0x20) != (b[i] | 0x20)) return false;
  return true;
}

// "word:" at the line's start: the word, else empty.
std::string_view fieldName(std::string_view line) {
  // Only lower-case letters, at least one, may come before the colon: "Name: x" is no field and is
  // taken as a board row.
  size_t i = 0;
  while (i < line.size() && line[i] >= 'a' && line[i] <= 'z') ++i;
  return i > 0 && i < line.size() && line[i] == ':' ? line.substr(0, i) : std::string_view{};
}

// The state of one read: rows keeps views into the lines vector of readLevelText, which outlives
// it, and name, idea and proof hold the raw joined fields until words() and moves() check them.
struct Reader {
  LevelTextRead out;
  std::vector<std::string_view> rows;
  std::vector<int> rowLines;
  std::string name, idea, proof;

  void problem(LevelProblem::Kind kind, int row = -1, int col = -1, int count = 0) {
    out.problems.push_back({kind, row, col, count});
  }

  // A later name: line replaces an earlier one, while idea: and proof: lines are joined with one
  // space and an empty value adds nothing: "idea: push" then "idea: boxes" gives "push boxes".
  void field(std::string_view key, std::string_view value, int lineNo) {
    auto append = [](std::string& to, std::string_view v) {
      if (!to.empty() && !v.empty()) to += ' ';
      to += v;
    };
    if (key == "name") name = value;
    else if (key == "idea") append(idea, value);
    else if (key == "proof") append(proof, value);
    else problem(LevelProblem::Kind::unknownField, lineNo);
  }

  // lineNo is the line's index in the whole split text, so what() counts any blank lines before
  // the header too.
  void line(std::string_view raw, int lineNo) {
    std::string_view s = trimmed(raw);
    if (s.empty()) return;
    if (s.size() > levelTextLineCap) return problem(LevelProblem::Kind::tooLong, lineNo);
    std::string_view key = fieldName(s);
    // The value after the colon is trimmed as well: "name:   First Push " gives "First Push".
    if (!key.empty()) return field(key, trimmed(s.substr(key.size() + 1)), lineNo);
    // Every other non-blank line is a board row, in the order met, even with field lines between
    // rows.
    rows.push_back(s);
    rowLines.push_back(lineNo);
  }

  void board() {
    if (rows.size() != boardRows) problem(LevelProblem::Kind::rowCount, -1, -1, static_cast<int>(rows.size()));
    for (size_t r = 0; r < rows.size() && r < boardRows; ++r) {
      if (rows[r].size() != boardCols) problem(LevelProblem::Kind::rowLength, int(r), -1, int(rows[r].size()));
      // Characters past the thirteenth are skipped after the length problem, and rows never given
      // keep the zeros the codes array starts with.
      for (size_t c = 0; c < rows[r].size() && c < boardCols; ++c) {
        int code = codeOfLegend(rows[r][c]);
        if (code < 0) problem(LevelProblem::Kind::unknownCell, int(r), int(c));
        // An unknown character becomes floor, so the codes stay legend codes while its problem
        // stops the read.
        out.level.codes[r][c] = code < 0 ? codeFloor : code;
      }
    }
  }

  void words() {
    // Text that validUtf8 would change is refused whole; only valid text is cut to its byte cap
    // and trimmed, the idea after being one-spaced.
    if (validUtf8(name) != name || validUtf8(idea) != idea) return problem(LevelProblem::Kind::badName);
    out.level.name = std::string(trimmed(cutUtf8(name, levelNameCap)));
    out.level.idea = std::string(trimmed(cutUtf8(oneSpaced(idea), levelIdeaCap)));
  }

  void moves() {
    // Spaces and tabs, including those that joined proof lines, are skipped; the first bad
    // character ends the scan with its index, and the 4001st move ends it with count 1, which
    // what() reads as the cap case.
    for (size_t i = 0; i < proof.size(); ++i) {
      char ch = proof[i];
      if (ch == ' ' || ch == '\t') continue;
      if (!isMove(ch)) return problem(LevelProblem::Kind::badProof, -1, int(i));
      if (out.level.proof.size() == levelProofCap) return problem(LevelProblem::Kind::badProof, -1, -1, 1);
      out.level.proof += ch;
    }
  }
};

bool holdsControls(std::string_view text) {
  for (char ch : text)
    if (isControl(static_cast<unsigned char>(ch))) return true;
  return false;
}

}  // namespace

// Trimmed and case-folded, so "  MUG CELLAR LEVEL 1\r" is still the header.
bool isLevelTextHeader(std::string_view line) { return sameLetters(trimmed(line), levelTextHeader); }

LevelTextRead readLevelText(std::string_view text) {
  Reader reader;
  using Kind = LevelProblem::Kind;
  // Each early return hands back out holding one problem, ok still false; the comma operator
  // records the problem first.
  if (text.size() > levelTextCap) return reader.problem(Kind::tooLong), reader.out;
  if (holdsControls(text)) return reader.problem(Kind::notText), reader.out;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a byte order mark from an editor
  std::vector<std::string> lines = splitLines(std::string(text), levelTextCap);
  size_t first = 0;
  while (first < lines.size() && trimmed(lines[first]).empty()) ++first;
  if (first == lines.size() || !isLevelTextHeader(lines[first]))
    return reader.problem(Kind::noHeader), reader.out;
  for (size_t i = first + 1; i < lines.size(); ++i) reader.line(lines[i], static_cast<int>(i));
  reader.board();
  reader.words();
  reader.moves();
  // The board is judged only when the text read cleanly, so a floor put in for an unknown
  // character cannot bring keeper or door problems of its own.
  if (reader.out.problems.empty()) reader.out.problems = checkLevelBoard(reader.out.level);
  std::vector<LevelProblem>& problems = reader.out.problems;
  // With 25 problems the first 20 are kept and a tooManyProblems is added, 21 in all.
  if (problems.size() > problemCap) {
    problems.resize(problemCap);
    problems.push_back({Kind::tooManyProblems});
  }
  reader.out.ok = problems.empty();
  return reader.out;
}

namespace {

bool isDoor(int code) { return isOpenDoor(code) || isClosedDoor(code); }

bool onEdge(int r, int c) { return r == 0 || r == boardRows - 1 || c == 0 || c == boardCols - 1; }

}  // namespace

// Each emitter must sit on one edge, off its corners: codeEmitterRight at column 0 needs a row
// strictly inside, so row 0 fails; any other code gives false.
bool emitterOnItsEdge(int code, int c, int r) {
  bool rowInside = r > 0 && r < boardRows - 1, colInside = c > 0 && c < boardCols - 1;
  switch (code) {
    case codeEmitterRight: return c == 0 && rowInside;
    case codeEmitterDown: return r == 0 && colInside;
    case codeEmitterLeft: return c == boardCols - 1 && rowInside;
    case codeEmitterUp: return r == boardRows - 1 && colInside;
    default: return false;
  }
}

// One pass counts keepers, exit keys, mugs and doors and reports misplaced cells; the counts are
// judged after. An emitter is tested only against its own edge, so a misplaced one gets
// emitterPlace and never onFrame.
std::vector<LevelProblem> checkLevelBoard(const LevelText& level) {
  using Kind = LevelProblem::Kind;
  std::vector<LevelProblem> problems;
  int keepers = 0, doors = 0, keys = 0, mugs = 0;
  bool closed = false;
  for (int r = 0; r < boardRows; ++r)
    for (int c = 0; c < boardCols; ++c) {
      int code = level.codes[r][c];
      keepers += code == codePlayerStart;
      keys += code == codeExitKey;
      mugs += code == codeMug;
      // closed keeps the last door seen, which is the only door when doors ends at 1, the one case
      // it is read.
      if (isDoor(code)) ++doors, closed = isClosedDoor(code);
      if (isEmitter(code) && !emitterOnItsEdge(code, c, r)) problems.push_back({Kind::emitterPlace, r, c});
      else if (onEdge(r, c) && !isWallCode(code) && !isDoor(code) && !isEmitter(code))
        problems.push_back({Kind::onFrame, r, c});
    }
  if (keepers == 0) problems.push_back({Kind::noKeeper});
  if (keepers > 1) problems.push_back({Kind::manyKeepers, -1, -1, keepers});
  if (doors == 0) problems.push_back({Kind::noDoor});
  if (doors > 1) problems.push_back({Kind::manyDoors, -1, -1, doors});
  if (doors == 1 && closed && keys == 0) problems.push_back({Kind::noExitKey});
  if (mugs == 0) problems.push_back({Kind::noMug});
  if (mugs > levelMugCap) problems.push_back({Kind::tooManyMugs, -1, -1, mugs});
  return problems;
}

namespace {

// With the field's name, short enough for any mail program.
constexpr size_t proofLineMoves = 60;
// Idea text per line after "idea: ", unless a single word is longer.
constexpr size_t ideaLineBytes = 66;

// The idea over as many idea: lines as it needs, broken at spaces.
std::string ideaLines(std::string_view idea) {
  std::string out;
  while (!idea.empty()) {
    // Cut at the last space at or before byte 66, else at the first space, so a longer word stands
    // alone; a 100-byte idea with spaces at 60 and 70 gives a 60-byte line, then the 39 bytes
    // after that space.
    size_t cut = idea.size() <= ideaLineBytes ? idea.size() : idea.rfind(' ', ideaLineBytes);
    if (cut == std::string_view::npos || cut == 0) cut = std::min(idea.find(' '), idea.size());
    out += "idea: " + std::string(idea.substr(0, cut)) + "\n";
    // Spaces after the cut are dropped; the read joins the lines with one space, so a one-spaced
    // idea comes back unchanged.
    idea.remove_prefix(cut);
    while (!idea.empty() && idea.front() == ' ') idea.remove_prefix(1);
  }
  return out;
}

}  // namespace

// Writes header, name, idea lines, the ten rows and the proof in that order; the name: line is
// written even when empty, and an empty idea writes no line.
std::string writeLevelText(const LevelText& level) {
  std::string out = std::string(levelTextHeader) + "\n";
  out += "name: " + level.name + "\n";
  out += ideaLines(level.idea);
  for (const auto& row : level.codes) {
    for (int code : row) out += legendOf(code) ? legendOf(code) : '?';
    out += '\n';
  }
  if (level.proof.empty()) out += "proof:\n";
  // 60 moves a line: 130 moves give lines of 60, 60 and 10.
  for (size_t at = 0; at < level.proof.size(); at += proofLineMoves)
    out += "proof: " + level.proof.substr(at, proofLineMoves) + "\n";
  return out;
}

// Each code is right-aligned in four characters, so 5 becomes "   5" and a row of 13 cells is 52
// characters; 16 bytes hold any int this way.
std::vector<std::string> recordLinesOf(const LevelCodes& codes, const char* header) {
  std::vector<std::string> lines{header};
  for (const auto& row : codes) {
    std::string text;
    char cell[16];
    for (int code : row) {
      std::snprintf(cell, sizeof cell, "%4d", code);
      text += cell;
    }
    lines.push_back(text);
  }
  return lines;
}

// The header " 0" is the one number loadLevelFromRecord reads and ignores before the cells.
std::string recordOfLevelText(const LevelText& level) { return joinLevelLines(recordLinesOf(level.codes, " 0")); }

// FNV-1a over each code's low byte, row by row: only codes enter, so equal boards share a key
// whatever their name, idea or proof.
std::string boardKey(const LevelCodes& codes) {
  uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (const auto& row : codes)
    for (int code : row) {
      hash ^= static_cast<uint8_t>(code);
      hash *= 1099511628211ull;
    }
  static const char digits[] = "0123456789abcdef";
  std::string key(16, '0');
  // Four bits a digit from the low end into the last place first, so the key reads most
  // significant digit first and always has 16 digits.
  for (int i = 15; i >= 0; --i, hash >>= 4) key[i] = digits[hash & 15];
  return key;
}
