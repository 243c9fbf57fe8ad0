#include "board/rules.h"
#include "platform/platform.h"

namespace {

// One line of the board with an emitter's place at each end: a row with 50
// in column 0 and 52 in column 12, or a column with 51 in row 0 and 53 in
// row 9.
struct BeamLine {
  int length;       // cells in the line
  int nearCode;     // emitter at the line's start, whose beam marks nearly everything
  int farCode;      // emitter at the line's end, whose beam marks only floor-like cells
  int mark;         // object code of the beam
  Cell (*cellAt)(int line, int k);
};

Cell rowCell(int row, int k) { return {k, row}; }
Cell columnCell(int col, int k) { return {col, k}; }

constexpr BeamLine rowLines{boardCols, codeEmitterRight, codeEmitterLeft, objBeamH, rowCell};
constexpr BeamLine columnLines{boardRows, codeEmitterDown, codeEmitterUp, objBeamV, columnCell};

bool stopsBeam(Cell c) { return isThing(objectAt(c)) || baseAt(c) > 19; }
bool nearBeamMarks(int base) { return base <= 19; }
// The far emitters' beams pass keys, mugs, doors and pads unseen.
bool farBeamMarks(int base) { return base <= codeWater || base == codeTrapDeadly; }

// Both beams of a line advance together, one cell each per k; the line is
// done as soon as either meets an obstacle.
void fireLine(const BeamLine& kind, int line) {
  int last = kind.length - 1;
  bool nearFires = baseAt(kind.cellAt(line, 0)) == kind.nearCode;
  bool farFires = baseAt(kind.cellAt(line, last)) == kind.farCode;
  if (!nearFires && !farFires) return;
  for (int k = 0; k <= last; ++k) {
    Cell nearCell = kind.cellAt(line, k), farCell = kind.cellAt(line, last - k);
    if (nearFires && nearBeamMarks(baseAt(nearCell))) setObject(nearCell, kind.mark);
    if (farFires && farBeamMarks(baseAt(farCell))) setObject(farCell, kind.mark);
    if (k == last) return;
    if (nearFires && stopsBeam(kind.cellAt(line, k + 1))) return;
    if (farFires && stopsBeam(kind.cellAt(line, last - 1 - k))) return;
  }
}

void clearBeamMarks() {
  for (int c = 0; c < boardCols; ++c)
    for (int r = 0; r < boardRows; ++r)
      if (objectAt({c, r}) <= objBeamV) setObject({c, r}, objNone);
}

}  // namespace

bool boardHasEmitters() {
  for (int c = 0; c < boardCols; ++c)
    for (int r = 0; r < boardRows; ++r)
      if (baseAt({c, r}) >= codeEmitterRight && baseAt({c, r}) <= codeEmitterUp) return true;
  return false;
}

bool updateBeams(Animation& beams, int stepProgress, bool carrying) {
  bool ticked = false;
  if (stepProgress == 0 && !carrying) clearBeamMarks();
  double now = I_GetTime();
  if (now > beams.clock + beamPeriod) {
    beams.phase += 1.0f;
    if (beams.phase > 8.0f) beams.phase = 0.0f;
    beams.clock = now;
    ticked = true;
  }
  // During a step the marks stay as they were; from pixel 81 on, with the
  // carried box put down, they are added to without clearing.
  if (stepProgress != 0 && stepProgress <= 80) return ticked;
  // Rows first: where a column beam crosses a row beam the cell holds 4.
  for (int r = 0; r < boardRows; ++r) fireLine(rowLines, r);
  for (int c = 0; c < boardCols; ++c) fireLine(columnLines, c);
  return ticked;
}
