// Loading one level of the plain level lines into the board.
#pragma once

#include <string>

#include "board/board.h"

// Fills the board from record currentLevel of the plain lines and reports the
// exit door; the three references are written only when the level has one.
void loadLevel(Board& board, int& markerCol, int& markerRow, int& markerKind);

// The same from a record's bytes, for tools and tests.
void loadLevelFromRecord(Board& board, const std::string& record, int& markerCol, int& markerRow, int& markerKind);
