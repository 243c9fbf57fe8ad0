/*
 * Edits a level draft: each change first pushes the whole code grid onto a capped undo history,
 * and undo pops it back. Clearing restores the field's edge walls and, when framed, its ring
 * walls; changing field rewrites only the ring.
 */
#include "board/level_draft.h"

namespace {

constexpr int frameWall = 21;  // the board's edge, as every shipped level has it
constexpr int ringWall = 24;   // the framed field's inner ring

bool onEdge(int col, int row) { return col == 0 || row == 0 || col == boardCols - 1 || row == boardRows - 1; }

bool inside(int col, int row) { return col >= 0 && col < boardCols && row >= 0 && row < boardRows; }

void keepBefore(LevelDraft& draft) {
  // At the cap the oldest board is erased from the front, so the history never grows past
  // draftHistoryCap.
  if (draft.before.size() >= draftHistoryCap) draft.before.erase(draft.before.begin());
  draft.before.push_back(draft.level.codes);
}

bool setCode(LevelDraft& draft, int col, int row, int code) {
  // Outside cells, codes without a legend character and unchanged cells are refused before history
  // is touched, so a no-op leaves no undo step.
  if (!inside(col, row) || legendOf(code) == '\0') return false;
  int& cell = draft.level.codes[row][col];
  if (cell == code) return false;
  keepBefore(draft);
  cell = code;
  return true;
}

}  // namespace

int clearedCode(FieldKind kind, int col, int row) {
  if (onEdge(col, row)) return frameWall;
  if (kind == FieldKind::framed && onInnerRing(col, row)) return ringWall;
  return codeFloor;
}

LevelDraft emptyDraft(FieldKind kind) {
  LevelDraft draft;
  for (int r = 0; r < boardRows; ++r)
    for (int c = 0; c < boardCols; ++c) draft.level.codes[r][c] = clearedCode(kind, c, r);
  return draft;
}

bool placeCode(LevelDraft& draft, int col, int row, int code) { return setCode(draft, col, row, code); }

bool clearCell(LevelDraft& draft, int col, int row) {
  if (!inside(col, row)) return false;
  // The kind is read from the board as it stands: once a ring cell holds a non-wall the field
  // counts as full, and ring cells clear to floor.
  return setCode(draft, col, row, clearedCode(fieldKindOf(draft.level.codes), col, row));
}

bool changeField(LevelDraft& draft, FieldKind kind) {
  if (fieldKindOf(draft.level.codes) == kind) return false;
  keepBefore(draft);
  for (int r = 0; r < boardRows; ++r)
    for (int c = 0; c < boardCols; ++c)
      if (onInnerRing(c, r)) draft.level.codes[r][c] = clearedCode(kind, c, r);
  return true;
}

bool undoEdit(LevelDraft& draft) {
  if (draft.before.empty()) return false;
  draft.level.codes = draft.before.back();
  draft.before.pop_back();
  return true;
}

std::vector<LevelProblem> draftProblems(const LevelText& level) {
  std::vector<LevelProblem> problems = checkLevelBoard(level);
  int slots = mugSlotsOf(fieldKindOf(level.codes)), mugs = 0;
  for (const auto& row : level.codes)
    for (int code : row) mugs += code == codeMug;
  bool counted = false;
  // checkLevelBoard may already report too many mugs; a second entry is added only when it did
  // not.
  for (const LevelProblem& p : problems) counted = counted || p.kind == LevelProblem::Kind::tooManyMugs;
  if (mugs > slots && !counted) problems.push_back({LevelProblem::Kind::tooManyMugs, -1, -1, mugs});
  return problems;
}
