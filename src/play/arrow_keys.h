// The walking keys and the directions they walk; the pad walks through them too.
#pragma once

#include "board/rules.h"

// The key that walks in a direction; 0 for none.
int arrowKeyOf(Dir d);
// The directions whose keys the last poll found held, or where the pad pointed.
HeldArrows heldArrows();
