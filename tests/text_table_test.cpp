#include <gtest/gtest.h>

#include <string>

#include "data/text_table.h"
#include "support/test_env.h"

namespace {

void readFrom(ScratchMedia& media, const std::string& bytes) {
  textTable = TextTable{};
  media.write("t.txt", bytes);
  readTextTable(media.path("t.txt").c_str());
}

}  // namespace

TEST(TextTable, LabelsDroppedAndLineEndsEitherWay) {
  ScratchMedia media;
  for (const char* end : {"\n", "\r\n"}) {
    std::string file = std::string("000 Menu") + end + "001 " + end + "02" + end + "0033x" + end + "004 Ż%ółw";
    readFrom(media, file);
    EXPECT_EQ(textLine(0), "Menu") << end;
    EXPECT_EQ(textLine(1), "") << end;      // exactly 4 bytes
    EXPECT_EQ(textLine(2), "") << end;      // shorter than the label
    EXPECT_EQ(textLine(3), "x") << end;     // 5 bytes give 1
    EXPECT_EQ(textLine(4), "Ż%ółw") << end;  // last line without LF
    EXPECT_EQ(textLine(5), "") << end;
  }
}

TEST(TextTable, ReadsTheTablesLinesAtMostAndNothingWithoutAFile) {
  ScratchMedia media;
  std::string file;
  for (int i = 0; i < textLineCount + 16; ++i) file += "LLLL" + std::to_string(i) + "\r\n";
  readFrom(media, file);
  EXPECT_EQ(textLine(textLineCount - 1), std::to_string(textLineCount - 1));
  EXPECT_EQ(textLine(textLineCount), "");  // outside the table
  EXPECT_EQ(textLine(-1), "");
  textTable = TextTable{};
  readTextTable(media.path("missing.txt").c_str());
  for (int i = 0; i < textLineCount; ++i) EXPECT_EQ(textLine(i), "");
}

// The font functions take UTF-8 only: a code point above U+10FFFF made text
// drawing loop for ever. Each broken sequence becomes one U+FFFD.
TEST(TextTable, EveryLineIsValidUtf8) {
  const std::string bad = "\xEF\xBF\xBD";
  struct Case {
    const char* name;
    std::string bytes, kept;
  } cases[] = {
      {"Polish letters", "Żółć ą ę", "Żółć ą ę"},
      {"four bytes, the last code point", "a\xF4\x8F\xBF\xBF", "a\xF4\x8F\xBF\xBF"},
      {"above U+10FFFF", "a\xF4\x90\x80\x80" "b", "a" + bad + bad + bad + bad + "b"},
      {"lead byte past F4", "\xF5\x80x", bad + bad + "x"},
      {"overlong slash", "\xC0\xAF/", bad + bad + "/"},
      {"overlong three bytes", "\xE0\x80\xAF", bad + bad + bad},
      {"surrogate", "\xED\xA0\x80z", bad + bad + bad + "z"},
      {"stray continuation", "\x80\xBFok", bad + bad + "ok"},
      {"cut sequence before ASCII", "\xE2\x82x", bad + "x"},
      {"cut sequence at the end", "x\xF0\x9F\x8D", "x" + bad},
  };
  ScratchMedia media;
  std::string file;
  for (const Case& c : cases) file += "LLLL" + c.bytes + "\r\n";
  readFrom(media, file);
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(validUtf8(cases[i].bytes), cases[i].kept) << cases[i].name;
    EXPECT_EQ(textLine(static_cast<int>(i)), cases[i].kept) << cases[i].name;
  }
}

// Screens measure and draw their lines every frame: a megabyte line froze
// them. A line is cut at read time, never inside a character.
TEST(TextTable, LongLinesAreCutWholeCharactersOnly) {
  ScratchMedia media;
  std::string polish;
  for (size_t i = 0; i < textLineCap; ++i) polish += "ż";  // two bytes each
  readFrom(media, "000 " + std::string(20000, 'x') + "\n001 x" + polish + "\n002 " + std::string(textLineCap, 'y') + "\n");
  EXPECT_EQ(textLine(0), std::string(textLineCap, 'x'));
  EXPECT_EQ(textLine(1), polish.substr(0, textLineCap - 2).insert(0, 1, 'x'));
  EXPECT_EQ(textLine(2), std::string(textLineCap, 'y'));
  // A file far past any table's size: what fits is read, not the rest.
  std::string huge = "000 Menu\n001 " + std::string(1 << 20, 'z') + "\n002 never read\n";
  readFrom(media, huge);
  EXPECT_EQ(textLine(0), "Menu");
  EXPECT_EQ(textLine(1).size(), textLineCap);
  EXPECT_EQ(textLine(2), "");
}

// Text lines come from a file a player can edit: only exactly the integer
// conversions the caller passes make a line a format.
TEST(TextLineFormat, UsedAsFormatOnlyWithMatchingIntegerConversions) {
  struct Case {
    const char* line;
    std::initializer_list<int> args;
    const char* shown;
  } cases[] = {
      {"Poziom %d z %d", {7, 50}, "Poziom 7 z 50"},
      {"Dalej: %02d", {3}, "Dalej: 03"},
      {"100%% pewne %i", {5}, "100% pewne 5"},
      {"%d", {}, "%d"},                        // no arguments: plain text
      {"50% rabatu", {}, "50% rabatu"},
      {"Poziom %d", {7, 50}, "Poziom %d"},     // too few conversions
      {"%d %d %d", {1, 2}, "%d %d %d"},        // too many
      {"%s %d", {1, 2}, "%s %d"},              // not an integer conversion
      {"%n%d", {1, 2}, "%n%d"},
      {"%x", {1}, "%x"},
      {"%*d", {1}, "%*d"},
      {"%99999d", {1}, "%99999d"},             // absurd width
      {"koniec %", {1}, "koniec %"},
      {"%ld", {1}, "%ld"},
  };
  for (const Case& c : cases) EXPECT_EQ(formatTextLine(c.line, c.args), c.shown) << c.line;
}
