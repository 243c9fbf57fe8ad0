// The player's own levels: saved only with a proof, into the data folder's
// levels/ folder, never over a file but the one being edited.
#pragma once

#include <string>

#include "board/level_text.h"
#include "play/proof_badge.h"

// The data folder's levels/, ending in '/'.
std::string ownLevelsFolder();

// NNN.txt for the first number from 001 with no file of that name in
// folder (which ends in '/'); empty when all 999 are taken.
std::string firstFreeLevelFile(const std::string& folder);

// Why a level may not be saved yet.
enum class SaveRefusal {
  none,
  problems,   // the board cannot be played as it stands
  noProof,    // neither the badge's proof nor a play-test with every mug
  proofFails, // the play-test's moves, replayed by the game's frames, miss the door or a mug
};

// The proof a save writes: the badge's way when it is proven, else the
// moves of a play-test that reached the door, once the game's frames
// replay them to the door with every mug.
SaveRefusal proofForSave(const LevelText& level, const BadgeAnswer& badge, const std::string& playedMoves,
                         std::string& proof);

// Writes the level by the safe save: to editedPath when it is given, else
// to the first free number of ownLevelsFolder(), made when missing. The
// file written in saved; false with the reason in error.
bool saveOwnLevel(const LevelText& level, const std::string& editedPath, std::string& saved, std::string& error);
