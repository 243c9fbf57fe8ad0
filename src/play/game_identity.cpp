/*
 * Hands the platform the game's names, Escape as its quit key, its 1024 x 768 picture and its
 * folder names.
 */
#include "play/game_identity.h"

#include <allegro5/allegro.h>

#include "platform/program.h"

#ifndef MUGCELLAR_SHARE_FROM_BIN
#define MUGCELLAR_SHARE_FROM_BIN "../share/mug-cellar"
#endif

void describeGame() {
  I_DescribeProgram({"Mug Cellar", "mugcellar", "MUGCELLAR_", ALLEGRO_KEY_ESCAPE, gamePictureWidth, gamePictureHeight});
}

FolderNames gameFolderNames() { return {"mug-cellar", MUGCELLAR_SHARE_FROM_BIN}; }
