// The level editor: a board built with the game's own pictures by mouse or
// by keys alone, its live proof beside it, played at once with P and saved
// with S only once something proves it.
#pragma once

#include <memory>
#include <string>

#include "draw/frame_state.h"

// The editor on the level text at path; an empty board for "" or a missing
// file, and for a file that is no level (which is told on stderr and in the
// window, and never written over).
std::unique_ptr<FrameState> editorScreen(const std::string& path);
