// A small level text, won by walking down for the exit key, up, then right
// over the mug to the door: the proof DURR.
#pragma once

#include <string>

inline const char* const smallLevel =
    "mug cellar level 1\n"
    "name: Two Steps\n"
    "#############\n"
    "#@MR........#\n"
    "#K..........#\n"
    "#...........#\n"
    "#...........#\n"
    "#...........#\n"
    "#...........#\n"
    "#...........#\n"
    "#...........#\n"
    "#############\n"
    "proof: DURR\n";

// The small level with row `row` (from 0) of its board replaced by text.
inline std::string withRow(int row, const std::string& text) {
  std::string level = smallLevel;
  size_t at = 0;
  for (int i = 0; i < row + 2; ++i) at = level.find('\n', at) + 1;
  level.replace(at, 13, text);
  return level;
}

inline std::string withName(const std::string& name) {
  std::string level = smallLevel;
  return level.replace(level.find("Two Steps"), 9, name);
}
