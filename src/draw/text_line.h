#pragma once

#include <allegro5/allegro.h>
#include <allegro5/allegro_font.h>

#include <initializer_list>
#include <string>

// Draws text line n of the text table, formatted as formatTextLine does.
void drawTextLine(const ALLEGRO_FONT* font, ALLEGRO_COLOR colour, float x, float y, int flags, int n,
                  std::initializer_list<int> args = {});
void drawText(const ALLEGRO_FONT* font, ALLEGRO_COLOR colour, float x, float y, int flags, const std::string& text);
