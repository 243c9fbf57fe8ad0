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
