// The pictures of what the rules start: a death, a jump, a thing collected,
// and the sprite-sheet rewrites that animate water and beams.
#pragma once

#include <allegro5/allegro.h>

#include "board/rules.h"

// Replaces a region of one sprite sheet with a region of another or of the
// same sheet. Allegro cannot draw a bitmap onto itself, and drawing would
// blend a picture's transparent parts with the old one, so the pixels are
// copied as they are.
void copySheetRegion(ALLEGRO_BITMAP* from, int sx, int sy, int w, int h, ALLEGRO_BITMAP* to, int dx, int dy);

// Frame i (0..81) of a death, drawn over the frame before.
void drawDeathFrame(int i, const Death& death);

// The thrown player, first walk frame of picture row poseRow, lifted by g.
void drawJumpFrame(const Board& board, int poseRow, int g);

// A thing collected as the step reaches it: the floor showing through and
// the growing stars.
void drawCollectPictures(const CollectPicture& picture);

// Water frame 0..3 into the tile every water cell draws.
void drawWaterSheet(int frame);

// Beams and emitters alternate between two pictures by rewriting the
// pictures the scene draws them from.
void drawBeamSheets(int stepProgress, float beamPhase);

// The two above rewrite the sheets only in a frame that draws; a frame drawn
// later brings them up to date with this before it draws from them.
void bringSheetsUpToDate();
// The sheets were loaded afresh: they show no rewrite.
void forgetSheetRewrites();
