// The pictures and fonts every screen draws with, loaded once at start-up.
#pragma once

#include <allegro5/allegro.h>
#include <allegro5/allegro_font.h>

struct Assets {
  ALLEGRO_BITMAP* atlas;            // sprite sheet graf1.png; also drawn into
  ALLEGRO_BITMAP* imageGs;          // player pictures gs.png
  ALLEGRO_BITMAP* imageGe;          // movable things and result pictures ge.png
  ALLEGRO_BITMAP* canvasA;          // off-screen 1024 x 768: the level a fade-in ends on; the final screen
  ALLEGRO_BITMAP* cellCanvas;       // off-screen 60 x 60: result screen's mug icon
  ALLEGRO_BITMAP* canvasB;          // off-screen 1024 x 768: the darkened level a screen opens over
  ALLEGRO_BITMAP* canvasSnapshot;   // scratch copy: of canvasB while smearing, of the screen while fading
  ALLEGRO_BITMAP* imagePijak;       // the all-stars ending's picture
  ALLEGRO_BITMAP* imagePromienie;   // the rays behind a won star
  ALLEGRO_FONT* fontBold22;         // top bar, clock, menus
  ALLEGRO_FONT* fontBold30;         // titles, large numbers
  ALLEGRO_FONT* fontBold40;         // result and final screens
  ALLEGRO_FONT* fontRegular20;      // counters and running text
  ALLEGRO_FONT* fontBold13;         // the top bar's button labels
};

extern Assets assets;
