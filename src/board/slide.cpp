#include "board/rules.h"

namespace {

// Floor, filled water, pit, safe trap and water let a slider in; a beam mark
// does not stop it.
// The cell a carried box is bound for is taken already: the box lands there
// at pixel 81 whether or not a slider has come to rest in it.
bool freeForSlider(const Board& board, Cell c, Cell reserved) {
  return objectOn(board, c) <= objBeamV && baseOn(board, c) <= codeWater && !(c == reserved);
}

void nudge(int& x, int& y, Dir d) {
  x += dirDx(d);
  y += dirDy(d);
}

}  // namespace

void advanceSlide(Board& board, Slide& slide, int stepProgress, double now, RuleSounds& sounds, Cell reserved) {
  if (!(now > slide.clock + 0.003)) return;
  if (slide.progress == cellSize) slide.progress = 0;
  Cell here = cellOf(slide.x, slide.y);
  if (slide.progress == 0 && !freeForSlider(board, stepCell(here, slide.dir), reserved)) {
    slide.active = false;
    setObjectOn(board, here, objSlider);
    slide.progress = 0;
    slide.dir = Dir::none;
    slide.clock = now;
    return;
  }
  if (slide.progress == 1 && baseOn(board, here) <= codeTrapSafe) sounds.add(sfxSlide, 0.7f, 0.0f, 1.2f);
  nudge(slide.x, slide.y, slide.dir);
  ++slide.progress;
  // While the player walks the slider gains a pixel every fifth tick, so it
  // keeps ahead of a player following it; 22 and 82 are never skipped.
  if (stepProgress > 0 && slide.progress % 5 == 0) {
    nudge(slide.x, slide.y, slide.dir);
    ++slide.progress;
  }
  slide.clock = now;
  Cell cell = cellOf(slide.x, slide.y);
  if (baseOn(board, cell) != codeWater) return;
  if (slide.progress == 22) sounds.add(sfxSplash, 0.8f, 0.0f, 1.0f);
  if (slide.progress == cellSize) {
    setBaseOn(board, cell, codeFilledWater);
    setObjectOn(board, cell, objNone);
    slide.progress = 0;
    slide.active = false;
    slide.dir = Dir::none;
  }
}
