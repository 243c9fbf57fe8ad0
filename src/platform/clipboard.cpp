/*
 * Reads and writes the system clipboard through the game's display, failing when no display is
 * open.
 */
#include "platform/clipboard.h"

#include <allegro5/allegro.h>

#include <cstring>

#include "platform/display.h"

bool I_GetClipboard(std::string& text) {
  text.clear();
  ALLEGRO_DISPLAY* display = gameDisplay();
  if (!display || !al_clipboard_has_text(display)) return false;
  char* got = al_get_clipboard_text(display);
  if (!got) return false;
  // strnlen stops at clipboardCap, so longer text is cut there.
  text.assign(got, strnlen(got, clipboardCap));
  al_free(got);
  return true;
}

bool I_SetClipboard(const std::string& text) {
  ALLEGRO_DISPLAY* display = gameDisplay();
  return display && al_set_clipboard_text(display, text.c_str());
}
