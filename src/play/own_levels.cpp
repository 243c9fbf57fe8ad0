/*
 * Finds where an own level is saved, settles which proof a save carries, and writes the file.
 * proofForSave rejects a board with problems, takes the badge's moves when they are proven, and
 * otherwise replays the play-test's moves through checkProof before accepting them. saveOwnLevel
 * writes over the edited file when there is one, else takes the first free numbered name.
 */
#include "play/own_levels.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "board/level_draft.h"
#include "data/files.h"
#include "data/paths.h"
#include "platform/folders.h"
#include "platform/platform.h"
#include "solve/level_proof.h"

std::string ownLevelsFolder() { return gamePaths.dataDir + "levels/"; }

std::string firstFreeLevelFile(const std::string& folder) {
  // Names run from 001.txt to 999.txt; eight bytes hold "999.txt" with its terminator.
  for (int n = 1; n <= 999; ++n) {
    char name[8];
    std::snprintf(name, sizeof name, "%03d.txt", n);
    // With ec the check reports errors instead of throwing; a failed check gives a type other than
    // not_found, so that name counts as taken.
    std::error_code ec;
    // A dangling link or a folder of that name is taken too: nothing is written over it.
    if (std::filesystem::symlink_status(folder + name, ec).type() != std::filesystem::file_type::not_found)
      continue;
    return folder + name;
  }
  return "";
}

SaveRefusal proofForSave(const LevelText& level, const BadgeAnswer& badge, const std::string& playedMoves,
                         std::string& proof) {
  // Board problems refuse the save before any proof is looked at.
  if (!draftProblems(level).empty()) return SaveRefusal::problems;
  if (badge.state == BadgeAnswer::State::proven) {
    proof = badge.moves;
    return SaveRefusal::none;
  }
  if (playedMoves.empty()) return SaveRefusal::noProof;
  // The level's own proof is replaced by the played moves, so checkProof replays exactly those.
  LevelText played = level;
  played.proof = playedMoves;
  if (!checkProof(played, gameClockGrain).proven()) return SaveRefusal::proofFails;
  proof = playedMoves;
  return SaveRefusal::none;
}

bool saveOwnLevel(const LevelText& level, const std::string& editedPath, std::string& saved, std::string& error) {
  std::string path = editedPath;
  if (path.empty()) {
    std::string folder = ownLevelsFolder();
    if (!makeFolders(folder, error)) return false;
    path = firstFreeLevelFile(folder);
    if (path.empty()) {
      error = folder + " holds 999 levels";
      return false;
    }
  }
  if (!saveFilesTogether({{path, writeLevelText(level)}}, error)) return false;
  saved = path;
  return true;
}
