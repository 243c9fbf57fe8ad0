// What the keys page and the pad page share: a panel over the darkened
// level, a row per action with what it is bound to, a defaults item below.
#pragma once

#include <allegro5/allegro.h>

#include <string>

#include "draw/frame_state.h"
#include "screens/controls.h"

// Where a page's items lie: rows of keysRowY from row0 on, then the
// defaults item at defaultsY.
struct BindingItems {
  int rows, row0, defaults, defaultsY;
};

// The row or the defaults item holding (x, y), else 0.
int bindingItemAt(const BindingItems& items, int x, int y);
// The focus goes down the rows to the defaults item and round again.
int bindingFocusStep(const BindingItems& items, int item, FocusMove move);

enum class BindingWait { none, newBinding, swapAnswer };

// The rows' state as drawn: the row being bound, the one whose binding it
// asks for.
struct BindingView {
  int hovered;
  BindingWait wait;
  int action, other;
};

// The panel, its title and ruleLines lines of its rule from ruleLine.
void drawBindingPanel(int titleLine, int ruleLine, int ruleLines);
void drawBindingRow(const BindingItems& items, const BindingView& v, int row, int nameLine, const std::string& binding);
void drawDefaultsItem(const BindingItems& items, const BindingView& v, int line);
// Under the rows: the line of what the page waits for, or its swap question
// with the answers it takes, and the way back.
void drawBindingStatus(const BindingView& v, int waitLine, int swapLine, const std::string& answers);

// As a page leaves: the menu goes on over the darkened level, as it stood
// before the page.
void showLevelUnderPage();
