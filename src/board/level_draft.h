// A level as the editor builds it: its text, and the boards it was before
// each edit, so that edits are taken back one by one.
#pragma once

#include <vector>

#include "board/level_field.h"
#include "board/level_text.h"

// Boards kept for taking edits back; past it the oldest goes.
inline constexpr size_t draftHistoryCap = 500;

struct LevelDraft {
  LevelText level;
  std::vector<LevelCodes> before;  // the boards before each edit, newest last
};

// The field's walls and floor: the edge walled, and the ring inside it too
// in a framed field.
LevelDraft emptyDraft(FieldKind kind);

// What clearing a cell leaves: the field's wall where the field walls it,
// floor elsewhere.
int clearedCode(FieldKind kind, int col, int row);

// Each edit keeps the board it changes; an edit that changes nothing keeps
// nothing and gives false.
bool placeCode(LevelDraft& draft, int col, int row, int code);
bool clearCell(LevelDraft& draft, int col, int row);
// The walls of the other field; what stands inside the new walls stays.
bool changeField(LevelDraft& draft, FieldKind kind);
bool undoEdit(LevelDraft& draft);

// The board's problems, and beyond them more mugs than the field's slots.
std::vector<LevelProblem> draftProblems(const LevelText& level);
