/*
 * Maps each walking direction to its walking action through one table, which both the
 * held-direction poll and the key lookup scan.
 */
#include "play/arrow_keys.h"

#include "screens/action_keys.h"

namespace {

struct ArrowKey {
  Dir dir;
  Action action;
};

constexpr ArrowKey arrowKeys[] = {
    {Dir::right, Action::walkRight},
    {Dir::left, Action::walkLeft},
    {Dir::up, Action::walkUp},
    {Dir::down, Action::walkDown},
};

}  // namespace

HeldArrows heldArrows() {
  HeldArrows arrows{};
  // Indexed by the direction's number.
  for (const ArrowKey& key : arrowKeys) arrows.held[int(key.dir)] = actionHeld(key.action);
  return arrows;
}

int arrowKeyOf(Dir d) {
  for (const ArrowKey& key : arrowKeys)
    if (key.dir == d) return firstKeyOf(key.action);
  return 0;
}
