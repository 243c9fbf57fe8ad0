// The level the tests lay boards on and play: the play room's, so that the
// main loop's frames and the screens opened over them find it too. Tests
// that step levels of their own hold Level values instead.
#pragma once

#include "board/level_run.h"
#include "play/main_loop.h"

inline Board& board = playedLevel.board;
inline int baseAt(Cell c) { return baseOn(board, c); }
inline int objectAt(Cell c) { return objectOn(board, c); }
inline void setBase(Cell c, int code) { setBaseOn(board, c, code); }
inline void setObject(Cell c, int code) { setObjectOn(board, c, code); }
