/*
 * Draws a text-table line or a given string with a font, drawing nothing without a font or outside
 * a drawn frame, and shortens text to a pixel width with a trailing "...".
 */
#include "draw/text_line.h"

#include "data/text_table.h"
#include "platform/platform.h"

void drawTextLine(const ALLEGRO_FONT* font, ALLEGRO_COLOR colour, float x, float y, int flags, int n,
                  std::initializer_list<int> args) {
  if (!font || !I_Drawing()) return;
  al_draw_text(font, colour, x, y, flags, formatTextLine(textLine(n), args).c_str());
}

void drawText(const ALLEGRO_FONT* font, ALLEGRO_COLOR colour, float x, float y, int flags, const std::string& text) {
  if (!font || !I_Drawing()) return;
  al_draw_text(font, colour, x, y, flags, text.c_str());
}

std::string fitText(const ALLEGRO_FONT* font, const std::string& text, int width) {
  if (!font || al_get_text_width(font, text.c_str()) <= width) return text;
  const std::string cut = "...";
  std::string start = text;
  // Each round drops one whole UTF-8 character (continuation bytes first, then its lead byte) and
  // any spaces before it: "ab cd" tries "ab c..." and then "ab...". If not even "..." fits, the
  // result is empty.
  while (!start.empty()) {
    // Back by one whole character, and the spaces before it.
    while (!start.empty() && (static_cast<unsigned char>(start.back()) & 0xC0) == 0x80) start.pop_back();
    if (!start.empty()) start.pop_back();
    while (!start.empty() && start.back() == ' ') start.pop_back();
    if (al_get_text_width(font, (start + cut).c_str()) <= width) return start + cut;
  }
  return "";
}
