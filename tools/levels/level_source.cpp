/*
 * Reads the level text files into LevelSource values and turns them into stored records and move
 * strings. readLevelSource takes header lines ("title:", "idea:", "solution:") anywhere in the
 * file. Every other non-empty line that does not start with '#' must be exactly 13 integers, and
 * there must be 10 such rows in all. readLevelSet reads 01.txt to 50.txt in order, stops at the
 * first failure and sets each number from the file's index.
 */
#include "level_source.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "board/level_text.h"
#include "data/level_file.h"

bool readLevelSource(const std::string& path, LevelSource& level, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot open";
    return false;
  }
  std::string line;
  int row = 0, lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    // Stripping the CR lets files saved with CR LF endings read like plain LF files.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    auto field = [&](const char* name, std::string& into) {
      std::string prefix = std::string(name) + ":";
      // rfind at position 0 is a starts-with test; leading spaces after the colon are then dropped
      // from the value.
      if (line.rfind(prefix, 0) != 0) return false;
      into = line.substr(prefix.size());
      while (!into.empty() && into.front() == ' ') into.erase(0, 1);
      return true;
    };
    if (line.empty() || line[0] == '#') continue;
    if (field("title", level.title) || field("idea", level.idea) || field("solution", level.solution)) continue;
    std::istringstream cells(line);
    int col = 0, v;
    while (cells >> v) {
      // Testing before the store keeps writes inside the 10 by 13 array: a 14th code on a row, or
      // any code on an 11th row, fails here.
      if (row >= 10 || col >= 13) {
        error = path + ":" + std::to_string(lineNo) + ": more than 13 columns or 10 rows";
        return false;
      }
      level.codes[row][col++] = v;
    }
    // The stream reaches eof only when the whole line read as numbers; a stray word stops >> early
    // and leaves eof unset.
    if (!cells.eof()) {
      error = path + ":" + std::to_string(lineNo) + ": not a number in the grid";
      return false;
    }
    if (col != 13) {
      error = path + ":" + std::to_string(lineNo) + ": a row needs 13 codes, found " + std::to_string(col);
      return false;
    }
    ++row;
  }
  if (row != 10) {
    error = path + ": the grid needs 10 rows, found " + std::to_string(row);
    return false;
  }
  return true;
}

std::vector<std::string> recordLines(const LevelSource& level) {
  return recordLinesOf(level.codes, level.number == 1 ? " 1" : " 0");
}

bool readLevelSet(const std::string& dir, std::vector<LevelSource>& levels, std::string& error) {
  // Each entry starts fresh, because readLevelSource only sets the fields it finds.
  levels.assign(50, LevelSource{});
  for (int n = 1; n <= 50; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "/%02d.txt", n);
    levels[n - 1].number = n;
    if (!readLevelSource(dir + name, levels[n - 1], error)) return false;
  }
  return true;
}

std::string recordText(const LevelSource& level) { return joinLevelLines(recordLines(level)); }

bool parseMoves(const std::string& text, std::string& moves, std::string& error) {
  moves.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    char ch = text[i];
    if (ch == ' ' || ch == '\t') continue;
    if (!isMove(ch)) {
      // The position counts the skipped spaces, 1-based: "R L x" reports move 5.
      error = "move " + std::to_string(i + 1) + ": '" + std::string(1, ch) + "' is not one of R L U D .";
      return false;
    }
    moves += ch;
  }
  return true;
}
