// The levels of My levels: the player's own (levels/ in the data folder,
// one level text per file), the packs in packs/ and the pack of --pack.
// Reading never changes a file; a paste only adds one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "board/level_text.h"
#include "solve/level_pack.h"

struct OwnEntry {
  std::string where;  // "levels/003.txt", or the pack's name and its file
  bool own = false;   // one of levels/, not of a pack
  PackEntry read;     // read.ok: a level, read.proof whether proven
  std::string key;    // its record in own.txt; empty when no level
  std::string name() const;
  // What the star asks: the points the proof reached; 0 while unproven.
  int starPoints() const { return read.ok && read.proof.proven() ? read.proof.points : 0; }
};

struct OwnList {
  std::vector<OwnEntry> entries;
  std::vector<std::string> problems;  // packs that are none, cut packs: in English
};

// The pack given on the command line, for this run; "" for none.
void useCommandLinePack(const std::string& path);
const std::string& commandLinePack();

// Why a pack read from path offers no level to play; "" when it does.
std::string packProblem(const Pack& pack, const std::string& path);

// Reads levels/, packs/ and the command line's pack anew.
OwnList listOwnLevels();

// A level text from the clipboard: saved as the next free NNN.txt of
// levels/ when it is a level (its proof checked and shown, not required).
struct PasteOutcome {
  bool saved = false;
  std::string file;                  // where it went
  std::vector<LevelProblem> problems;  // why it is no level
  std::string error;                 // why it could not be saved
};
PasteOutcome pasteOwnLevel(std::string_view text);

// A play's end recorded into own.txt, and the file written when it changed.
// False with the reason in error when the write failed.
bool recordOwnEnd(const OwnEntry& entry, bool won, int mugs, int points, int steps, std::string& error);
