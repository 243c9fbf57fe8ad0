// My levels, a page of the level grid: the player's own levels and the
// levels of packs, each played, copied to the clipboard, or a level pasted
// from it and saved as a new own level.
#pragma once

#include <memory>

#include "draw/frame_state.h"
#include "play/own_list.h"

std::unique_ptr<FrameState> myLevelsPage();

// What a play of a listed level brought, as the page records it.
struct MyLevelsPlay {
  bool won = false;
  int mugs = 0, points = 0, steps = 0;
};
// Plays the chosen level with the result screen and its star.
MyLevelsPlay playFromMyLevels(const OwnEntry& entry);
