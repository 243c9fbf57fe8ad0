#include "board/rules.h"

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

bool stopsBeam(const Board& b, Cell c) { return isThing(objectOn(b, c)) || baseOn(b, c) > 19; }
bool nearBeamMarks(int base) { return base <= 19; }
// The far emitters' beams pass keys, mugs, doors and pads unseen.
bool farBeamMarks(int base) { return base <= codeWater || base == codeTrapDeadly; }

// Both beams of a line advance together, one cell each per k; the line is
// done as soon as either meets an obstacle.
void fireLine(Board& b, const BeamLine& kind, int line) {
  int last = kind.length - 1;
  bool nearFires = baseOn(b, kind.cellAt(line, 0)) == kind.nearCode;
  bool farFires = baseOn(b, kind.cellAt(line, last)) == kind.farCode;
  if (!nearFires && !farFires) return;
  for (int k = 0; k <= last; ++k) {
    Cell nearCell = kind.cellAt(line, k), farCell = kind.cellAt(line, last - k);
    if (nearFires && nearBeamMarks(baseOn(b, nearCell))) setObjectOn(b, nearCell, kind.mark);
    if (farFires && farBeamMarks(baseOn(b, farCell))) setObjectOn(b, farCell, kind.mark);
    if (k == last) return;
    if (nearFires && stopsBeam(b, kind.cellAt(line, k + 1))) return;
    if (farFires && stopsBeam(b, kind.cellAt(line, last - 1 - k))) return;
  }
}

}  // namespace

bool hasEmitters(const Board& b) {
  for (int c = 0; c < boardCols; ++c)
    for (int r = 0; r < boardRows; ++r)
      if (baseOn(b, {c, r}) >= codeEmitterRight && baseOn(b, {c, r}) <= codeEmitterUp) return true;
  return false;
}

void clearBeamMarks(Board& b) {
  for (int c = 0; c < boardCols; ++c)
    for (int r = 0; r < boardRows; ++r)
      if (objectOn(b, {c, r}) <= objBeamV) setObjectOn(b, {c, r}, objNone);
}

void markBeams(Board& b) {
  for (int r = 0; r < boardRows; ++r) fireLine(b, rowLines, r);
  for (int c = 0; c < boardCols; ++c) fireLine(b, columnLines, c);
}

bool updateBeams(Board& b, Animation& beams, int stepProgress, bool carrying, double now) {
  bool ticked = false;
  if (stepProgress == 0 && !carrying) clearBeamMarks(b);
  if (now > beams.clock + beamPeriod) {
    beams.phase += 1.0f;
    if (beams.phase > 8.0f) beams.phase = 0.0f;
    beams.clock = now;
    ticked = true;
  }
  // During a step the marks stay as they were; from pixel 81 on, with the
  // carried box put down, they are added to without clearing.
  if (stepProgress != 0 && stepProgress <= 80) return ticked;
  markBeams(b);
  return ticked;
}
