/*
 * Maps the pointer to the control under it: the three top-bar buttons by fixed boxes, then the
 * level grid's 50 cells, a cell winning over a button. pollInput reads the devices and names
 * input.hoverTarget from the previous poll's pointer.
 */
#include "screens/controls.h"

#include "platform/input.h"

namespace {

struct Box {
  int target, x0, x1, y0, y1;
};

constexpr Box topBarButtons[] = {
    {hoverHelpButton, 659, 745, 6, 21},
    {hoverRestartButton, 747, 833, 6, 21},
    {hoverMenuButton, 835, 921, 6, 21},
};

// A cell answers inside the frame drawn around its picture.
int gridCellAt(int x, int y) {
  // Mostly the pointer is nowhere near the grid.
  if (x < gridCellX(1) + 4 || x > gridCellX(10) + 82 || y < gridCellY(1) + 1 || y > gridCellY(50) + 69) return 0;
  int hit = 0;
  for (int n = 1; n <= 50; ++n)
    if (x >= gridCellX(n) + 4 && x <= gridCellX(n) + 82 && y >= gridCellY(n) + 1 && y <= gridCellY(n) + 69) hit = n;
  return hit;
}

}  // namespace

int gridCellX(int level) { return 65 + 90 * ((level - 1) % 10); }

// Ten cells a row, 90 apart; levels past 20 sit 20 lower: level 21 is at 150 + 180 + 20 = 350.
int gridCellY(int level) { return 150 + 90 * ((level - 1) / 10) + (level > 20 ? 20 : 0); }

int hoverTargetAt(int x, int y) {
  int target = hoverNone;
  for (const Box& b : topBarButtons)
    if (x >= b.x0 && x <= b.x1 && y >= b.y0 && y <= b.y1) target = b.target;
  if (int cell = gridCellAt(x, y)) target = cell;
  return target;
}

void pollInput() {
  readInput();
  input.hoverTarget = hoverTargetAt(input.prevMouseX, input.prevMouseY);
}
