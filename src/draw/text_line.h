#pragma once

#include <allegro5/allegro.h>
#include <allegro5/allegro_font.h>

#include <initializer_list>
#include <string>

// Draws text line n of the text table, formatted as formatTextLine does.
void drawTextLine(const ALLEGRO_FONT* font, ALLEGRO_COLOR colour, float x, float y, int flags, int n,
                  std::initializer_list<int> args = {});
void drawText(const ALLEGRO_FONT* font, ALLEGRO_COLOR colour, float x, float y, int flags, const std::string& text);

// The text as it is when it is at most width wide in the font (or without a
// font); otherwise its longest start that fits with "..." after it.
std::string fitText(const ALLEGRO_FONT* font, const std::string& text, int width);
