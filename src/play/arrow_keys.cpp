#include "play/arrow_keys.h"

#include <allegro5/allegro.h>

#include "platform/input.h"

namespace {

struct ArrowKey {
  Dir dir;
  int keycode;
};

constexpr ArrowKey arrowKeys[] = {
    {Dir::right, ALLEGRO_KEY_RIGHT},
    {Dir::left, ALLEGRO_KEY_LEFT},
    {Dir::up, ALLEGRO_KEY_UP},
    {Dir::down, ALLEGRO_KEY_DOWN},
};

}  // namespace

HeldArrows heldArrows() {
  HeldArrows arrows{};
  for (const ArrowKey& key : arrowKeys) arrows.held[int(key.dir)] = keyHeld(key.keycode);
  return arrows;
}

int arrowKeyOf(Dir d) {
  for (const ArrowKey& key : arrowKeys)
    if (key.dir == d) return key.keycode;
  return 0;
}
