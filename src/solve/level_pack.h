// Packs: several level texts one after another in a file, each from its
// header line on, or a folder of such files read in name order. Every level
// is read on its own and its proof played, so one broken level loses none
// of the others.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "board/level_text.h"
#include "solve/level_proof.h"

// Far above any pack a person makes; the rest of a bigger one is left out.
inline constexpr size_t packLevelCap = 200;
inline constexpr size_t packFileCap = 1024 * 1024;
inline constexpr size_t packFolderFileCap = 200;

struct PackEntry {
  std::string file;  // the file it came from (a folder's file name)
  int line = 0;      // its header's line in that file, from 1
  bool ok = false;   // a level: proof tells whether it is proven
  LevelText level;
  ProofCheck proof;
  std::vector<LevelProblem> problems;  // why the text is no level
  std::string unread;                  // why the file could not be read, in English
};

struct Pack {
  std::vector<PackEntry> entries;
  bool cut = false;  // more levels or files than the caps: the rest left out
};

// Where each level's text lies in a pack file's text: from its header line
// to the next one. Blank stretches are no level.
struct PackPiece {
  size_t offset = 0, size = 0;
  int line = 1;  // from 1
};
std::vector<PackPiece> packPieces(std::string_view text);

// The levels of a pack file's text; file names them.
Pack readPackText(std::string_view text, const std::string& file, double clockGrain);
// A pack file or folder.
Pack readPack(const std::string& path, double clockGrain);
