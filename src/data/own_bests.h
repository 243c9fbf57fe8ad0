// The player's records of the levels that are not the campaign's (own
// levels and the levels of packs), in a file of their own beside the
// progress files: own.txt, one line per level
//   KEY mugs M points P star S steps N
// keyed by a hash of the level's board, so a level file renamed or moved
// keeps its record. The campaign's files are never read or written by it.
#pragma once

#include <string>
#include <string_view>

struct OwnBest {
  int mugs = 0;     // most mugs brought to the door
  int points = 0;   // most points of a finish with every mug
  bool star = false;
  int steps = 0;    // fewest steps to the door with every mug; 0: none yet
};

// Far above what a player plays; the rest of a longer file is dropped.
inline constexpr size_t ownBestsCap = 5000;

// Start-up: reads leniently, as steps.txt is read. A line that is no record
// is dropped and reported; a file that is no text of ours gives no records.
void readOwnBests();

std::string ownBestsFileText();

// Through a temporary, only when a record changed since the last read or
// write. False with the reason in error when it was not written.
bool writeOwnBests(std::string& error);

// A finished attempt of the level keyed so: each figure kept when better.
// won: the door was reached with every mug; starPoints: what the star asks.
void recordOwnPlay(std::string_view key, bool won, int mugs, int points, int steps, int starPoints);

// The level's record; a blank one when it has none.
OwnBest ownBestOf(std::string_view key);

// Keys are 16 lower-case hexadecimal digits.
bool isOwnKey(std::string_view key);
