// Every test sees the platform as the game sets it up, names and picture
// size included, whether or not it starts the game.
#include "play/game_identity.h"

namespace {

const bool described = (describeGame(), true);

}  // namespace
