// The interface texts, read once from media/teksty_100.txt.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "data/text_lines.h"

constexpr int textLineCount = textLinesEnd;

// The longest text line kept, in bytes: every screen measures and draws its
// lines each frame, so their work must stay bounded whatever the file holds.
constexpr size_t textLineCap = 300;

struct TextTable {
  std::string lines[textLineCount];  // text line N at index N, label dropped
};

extern TextTable textTable;

// Reads the file into the table; a missing file leaves every line empty.
// Every line is made valid UTF-8 and cut to textLineCap bytes.
void readTextTable(const char* path);

// Bytes as valid UTF-8, as the font functions need it: each broken sequence
// (a stray continuation byte, a cut or overlong sequence, a surrogate, a code
// point above U+10FFFF) becomes one U+FFFD.
std::string validUtf8(std::string_view bytes);

// The longest start of valid UTF-8 text that fits in cap bytes, never ending
// inside a character.
std::string cutUtf8(const std::string& text, size_t cap);

// A text line, or an empty string for an index outside the table.
const std::string& textLine(int n);

// Text line n with each "{keys}" in it standing for keys: the lines that
// name the player's keys.
std::string textLineWithKeys(int n, const std::string& keys);

// Text lines are data: a line is used as a format only when its conversions
// are exactly one integer conversion per argument; otherwise it is plain text.
std::string formatTextLine(const std::string& line, std::initializer_list<int> args);
