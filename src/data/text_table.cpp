#include "data/text_table.h"

#include <cstdio>
#include <vector>

#include "data/files.h"

TextTable textTable;

namespace {

constexpr const char* replacementCharacter = "\xEF\xBF\xBD";  // U+FFFD

// Length of the well-formed sequence at the start of bytes, 0 when broken;
// the ranges of the second byte shut out overlong forms, surrogates and
// code points above U+10FFFF.
size_t sequenceLength(std::string_view bytes, size_t& validPrefix) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
  unsigned char lead = byte(0);
  validPrefix = 0;
  if (lead < 0x80) return 1;
  size_t length;
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  for (size_t i = 1; i < length; ++i) {
    if (i >= bytes.size()) return 0;
    unsigned char b = byte(i);
    if (b < (i == 1 ? low : 0x80) || b > (i == 1 ? high : 0xBF)) return 0;
    validPrefix = i;
  }
  return length;
}

}  // namespace

std::string validUtf8(std::string_view bytes) {
  std::string out;
  size_t pos = 0;
  while (pos < bytes.size()) {
    size_t validPrefix;
    size_t length = sequenceLength(bytes.substr(pos), validPrefix);
    if (length > 0) {
      out.append(bytes, pos, length);
      pos += length;
    } else {
      // A broken sequence is replaced as a whole, up to the byte that broke it.
      out += replacementCharacter;
      pos += validPrefix + 1;
    }
  }
  return out;
}

std::string cutUtf8(const std::string& text, size_t cap) {
  if (text.size() <= cap) return text;
  size_t end = cap;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

void readTextTable(const char* path) {
  std::string bytes;
  if (!readDataFile(path, textFileCap, bytes)) return;
  std::vector<std::string> lines = splitLines(bytes, textLineCount);
  for (size_t i = 0; i < lines.size(); ++i)
    textTable.lines[i] = lines[i].size() > 4 ? cutUtf8(validUtf8(std::string_view(lines[i]).substr(4)), textLineCap) : "";
}

const std::string& textLine(int n) {
  static const std::string empty;
  return n >= 0 && n < textLineCount ? textTable.lines[n] : empty;
}

std::string textLineWithKeys(int n, const std::string& keys) {
  static const std::string mark = "{keys}";
  std::string out = textLine(n);
  for (size_t at = out.find(mark); at != std::string::npos; at = out.find(mark, at + keys.size()))
    out.replace(at, mark.size(), keys);
  return out;
}

namespace {

// Counts integer conversions (%d, %i with flags and width); -1 when the line
// holds any other conversion or a lone % at its end.
int integerConversions(const std::string& line) {
  int count = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '%') continue;
    size_t j = i + 1;
    if (j < line.size() && line[j] == '%') {
      i = j;
      continue;
    }
    while (j < line.size() && std::string_view("-+ 0#").find(line[j]) != std::string_view::npos) ++j;
    for (int digits = 0; j < line.size() && line[j] >= '0' && line[j] <= '9'; ++j)
      if (++digits > 3) return -1;
    if (j >= line.size() || (line[j] != 'd' && line[j] != 'i')) return -1;
    ++count;
    i = j;
  }
  return count;
}

}  // namespace

std::string formatTextLine(const std::string& line, std::initializer_list<int> args) {
  if (args.size() == 0 || args.size() > 2 || integerConversions(line) != static_cast<int>(args.size())) return line;
  const int a0 = args.begin()[0], a1 = args.size() > 1 ? args.begin()[1] : 0;
  auto print = [&](char* out, size_t size) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
    // Safe: the line was checked to hold exactly these integer conversions.
    return args.size() == 1 ? std::snprintf(out, size, line.c_str(), a0) : std::snprintf(out, size, line.c_str(), a0, a1);
#pragma GCC diagnostic pop
  };
  int n = print(nullptr, 0);
  if (n < 0) return line;
  std::string out(static_cast<size_t>(n) + 1, '\0');
  print(out.data(), out.size());
  out.resize(static_cast<size_t>(n));
  return out;
}
