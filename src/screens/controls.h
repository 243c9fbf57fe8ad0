// The game's controls under the pointer: the top bar's buttons, the level
// grid's cells and each screen's own, as input.hoverTarget names them.
#pragma once

enum HoverTarget : int {
  hoverNone = 0,
  hoverHelpButton = 101,
  hoverRestartButton = 102,
  hoverMenuButton = 103,
  hoverBackLabel = 99,
  hoverMenuItem0 = 61,  // 61..70, the main menu's ten items
  hoverResetYes = 104,
  hoverResetNo = 105,
  hoverMyLevelsLabel = 106,  // the level grid's way to My levels
  hoverKeyRow0 = 130,  // 130..140, the keys page's rows, one per action
  hoverKeysDefaults = 141,
  hoverPadRow0 = 150,  // 150..156, the pad page's rows, one per pad action
  hoverPadDefaults = 157,
};

// The keys that move a focus over a screen's items: arrows, Tab and Shift+Tab.
enum class FocusMove { none, next, previous, up, down, left, right };

// Where level n's cell lies in the grid: its top-left corner.
int gridCellX(int level);
int gridCellY(int level);

// The target under (x, y) among the top-bar buttons and the level grid.
int hoverTargetAt(int x, int y);

// One poll of the devices, with the hover target of the poll before it.
void pollInput();
