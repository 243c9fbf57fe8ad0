// The walking keys and the directions they walk.
#pragma once

#include "board/rules.h"

// The key that walks in a direction; 0 for none.
int arrowKeyOf(Dir d);
// The directions whose keys the last poll found held.
HeldArrows heldArrows();
