// The system clipboard, through the display: nothing without one.
#pragma once

#include <cstddef>
#include <string>

// Far above a level text; a longer clipboard is cut here and then refused
// by the reader as too long.
inline constexpr size_t clipboardCap = 1024 * 1024;

// The clipboard's text, at most clipboardCap bytes; false when there is no
// display or no text (as under an X server where nobody owns it).
bool I_GetClipboard(std::string& text);
// False when there is no display or the system refused it.
bool I_SetClipboard(const std::string& text);
