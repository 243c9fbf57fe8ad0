// The built text tables: every line in both languages, with the numbers it
// takes, fitting where the screens draw it.
#include <allegro5/allegro.h>
#include <allegro5/allegro_font.h>
#include <allegro5/allegro_ttf.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "data/text_lines.h"
#include "data/text_table.h"
#include "draw/draw.h"
#include "platform/pad.h"
#include "screens/screens.h"
#include "support/media_files.h"

namespace {

class MediaTexts : public MediaFilesTest {};

// The tables the game ships, Polish first.
constexpr const char* textTables[] = {"teksty_100.txt", "texts_en.txt"};

// A table's lines as they stand in the file, labels kept; checks the line ends.
std::vector<std::string> tableLines(const std::string& name) {
  std::string bytes = readFile(mediaPath(name));
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = bytes.find('\n', start)) != std::string::npos; start = end + 1) {
    EXPECT_GT(end, start) << name << ": empty line " << lines.size();
    if (end == start) break;
    EXPECT_EQ(bytes[end - 1], '\r') << name << ": line " << lines.size() << " must end in CR LF";
    lines.push_back(bytes.substr(start, end - 1 - start));
  }
  EXPECT_EQ(start, bytes.size()) << name << ": text after the last line end";
  return lines;
}

// The conversions of a line in order ("%d%d"), and every other percent sign as "%?".
std::string conversionsOf(const std::string& text) {
  std::string out;
  for (size_t p = text.find('%'); p != std::string::npos; p = text.find('%', p + 1))
    out += text.compare(p, 2, "%d") == 0 ? "%d" : "%?";
  return out;
}

TEST_F(MediaTexts, BothTextTablesHaveEveryLabelledLineWithTheSameConversions) {
  const std::vector<std::string> polish = tableLines(textTables[0]), english = tableLines(textTables[1]);
  ASSERT_EQ(polish.size(), static_cast<size_t>(textLineCount));
  ASSERT_EQ(english.size(), static_cast<size_t>(textLineCount));
  std::string polishBytes = readFile(mediaPath(textTables[0]));
  for (const char* letter : {"ą", "ć", "ę", "ł", "ń", "ó", "ś", "ź", "ż"})
    EXPECT_NE(polishBytes.find(letter), std::string::npos) << letter;

  const int conversions[][2] = {{73, 2}, {75, 1}, {76, 1}, {80, 2}, {104, 1}, {textPadButton, 1}, {textPadUndoRestart, 2}, {textPadMenuHint, 2}, {textPadAnswers, 2},
                               {textTopBarSteps, 1}, {textResultSteps, 1}, {textResultBestSteps, 1}, {textResultShortestSteps, 1},
                               {textPadChooseBack, 2}, {textPadHelp, 1}, {textStuckStepsBack, 1}, {textMyLevelsBest, 2}, {textBadgeProven, 1}};
  for (int n = 0; n < textLineCount; ++n) {
    for (const std::string* line : {&polish[n], &english[n]}) {
      ASSERT_GT(line->size(), 4u) << "line " << n << " has no text after its label";
      char label[5];
      std::snprintf(label, sizeof label, "%03d ", n);
      EXPECT_EQ(line->substr(0, 4), label) << "line " << n;
    }
    int expected = 0;
    for (const auto& c : conversions)
      if (c[0] == n) expected = c[1];
    std::string pl = conversionsOf(polish[n].substr(4)), en = conversionsOf(english[n].substr(4));
    EXPECT_EQ(pl.size(), 2u * expected) << "line " << n << ": " << polish[n];
    EXPECT_EQ(pl.find("%?"), std::string::npos) << "line " << n << ": " << polish[n];
    EXPECT_EQ(en, pl) << "line " << n << " takes other numbers in English: " << english[n];
  }
}

// Every line a screen shows fits the space that screen gives it, measured
// with the game's fonts at the game's sizes, in both languages.
TEST_F(MediaTexts, TextLinesFitWhereTheScreensDrawThem) {
  std::unique_ptr<ALLEGRO_FONT, void (*)(ALLEGRO_FONT*)> b22(
      al_load_ttf_font(mediaPath("arialbd.ttf").c_str(), 22, 0), al_destroy_font),
      b30(al_load_ttf_font(mediaPath("arialbd.ttf").c_str(), 30, 0), al_destroy_font),
      b40(al_load_ttf_font(mediaPath("arialbd.ttf").c_str(), 40, 0), al_destroy_font),
      r20(al_load_ttf_font(mediaPath("arial.ttf").c_str(), 20, 0), al_destroy_font),
      b13(al_load_ttf_font(mediaPath("arialbd.ttf").c_str(), 13, 0), al_destroy_font);
  ASSERT_TRUE(b22 && b30 && b40 && r20 && b13);

  struct Place {
    int line;
    const ALLEGRO_FONT* font;
    int width;               // space the screen leaves for the line
    std::vector<int> args;   // the largest numbers the screen passes
  };
  // The counters' labels end before their numbers, right-aligned at 312.
  const int mugsLabelRoom = 312 - 216 - 4 - al_get_text_width(r20.get(), "210");
  const int starsLabelRoom = 312 - 216 - 4 - al_get_text_width(r20.get(), "51");
  std::vector<Place> places = {
      {80, b22.get(), 215, {50, 50}},  // top bar: from x 60 to the star at 280
      {4, b22.get(), 340, {}},         // menu title inside the frame (334..692)
      {10, b40.get(), 396, {}},        // banner strip, 404 wide, centred on 201
      {13, r20.get(), 600, {}},        // continue label on the result panel
      {70, r20.get(), 108, {}},        // clock box caption, box 115 wide
      {76, b30.get(), 660, {50}},      // verdict on the result panel (704 wide)
      {109, b22.get(), 660, {}},       // the replay verdicts, there too
      {110, b30.get(), 660, {}},
      {104, r20.get(), 600, {999}},    // steps taken back, on the result panel
      {107, r20.get(), mugsLabelRoom, {}},
      {108, r20.get(), starsLabelRoom, {}},
      {14, b30.get(), 780, {}},        // about title on the about panel (796 wide)
      {23, r20.get(), 350, {}},        // about: heading left of the legend column
      {40, r20.get(), 360, {}},        // about: legend heading, x 530..895
      {41, r20.get(), 360, {}},
      {31, r20.get(), 740, {}},        // about: closing heading and line, x 150..895
      {32, r20.get(), 740, {}},
      {39, r20.get(), 610, {}},        // last table row lies below the rule
      {111, r20.get(), 740, {}},       // about: the credit line
      {46, b30.get(), 580, {}},        // help title on the help panel (596 wide)
      {81, b40.get(), 620, {}},        // final screen panel (656 wide)
      {72, b30.get(), 620, {}},
      {73, b22.get(), 620, {210, 210}},
      {75, b22.get(), 620, {50}},
      {82, b30.get(), 620, {}},
      {30, b30.get(), 900, {}},
      {71, b40.get(), 900, {}},        // all-stars ending, over the picture
      {74, b30.get(), 900, {}},
      {77, b22.get(), 600, {}},        // reset question
      {99, b22.get(), 215, {}},        // failed save, in place of the level line
      {99, b30.get(), 780, {}},        // failed save as the game ends: band 800 wide
      {100, r20.get(), 780, {}},
      {115, b22.get(), 262, {}},       // the menu's language item
      {116, b30.get(), 560, {}},       // how-to-play card: title, goal, hint (580 wide)
      {117, r20.get(), 560, {}},
      {118, r20.get(), 560, {}},
      {123, r20.get(), 560, {}},
      {textTopBarSteps, r20.get(), 110, {9999}},  // top bar: between the stars and the clock
      {textResultSteps, r20.get(), 240, {9999}},  // result panel: the steps' column
      {textResultBestSteps, r20.get(), 240, {9999}},
      {textResultShortestSteps, r20.get(), 240, {9999}},
  };
  for (int n = 5; n <= 9; ++n) places.push_back({n, b22.get(), 262, {}});     // menu items: bar 270 wide
  places.push_back({5, r20.get(), 262, {}});                                 // back label
  for (int n = 15; n <= 22; ++n) places.push_back({n, r20.get(), 740, {}});  // about introduction
  for (int n = 24; n <= 30; ++n) places.push_back({n, r20.get(), 122, {}});  // key column, x 150..280
  for (int n = 33; n <= 38; ++n) places.push_back({n, r20.get(), 222, {}});  // next to the keys, up to the rule at 510
  for (int n = 42; n <= 45; ++n) places.push_back({n, r20.get(), 310, {}});  // legend captions, x 580..895
  places.push_back({23, b22.get(), 262, {}});                                 // the menu's keys item
  places.push_back({23, b30.get(), 780, {}});                                 // keys page: title on the panel
  for (int n : {84, 85, 86, 87, 122, 34, 120, 35, 36, 37, 38})
    places.push_back({n, r20.get(), keysKeyX - keysNameX - 10, {}});          // the actions, left of their keys
  for (int n : {88, 89, 91, 92, 93, 94, 95}) places.push_back({n, r20.get(), 780, {}});
  places.push_back({90, b22.get(), keysRowRight - keysRowLeft, {}});        // the defaults item's bar
  places.push_back({helpPadName, b22.get(), 262, {}});                        // the menu's pad item
  places.push_back({helpPadName, b30.get(), 780, {}});                        // pad page: title
  for (int n : {textPadChoose, textPadBack})
    places.push_back({n, r20.get(), keysKeyX - keysNameX - 10, {}});          // the menus' actions, left of their buttons
  places.push_back({textPadButton, b22.get(), keysRowRight - keysKeyX - 6, {padButtonCount - 1}});
  for (int n : {textPadRule, textPadWaiting, textPadSwap, textPadNone}) places.push_back({n, r20.get(), 780, {}});
  places.push_back({textPadDefaults, b22.get(), keysRowRight - keysRowLeft, {}});
  places.push_back({textPadAnswers, r20.get(), 780, {padButtonCount - 1, padButtonCount - 1}});
  // help page: a name ends before its first description line, descriptions
  // end before the panel's inner edge at 810
  const int help[][3] = {{47, 310, 430}, {50, 310, 415}, {53, 310, 370}, {55, 360, 450},
                         {58, 310, 415}, {61, 365, 430}, {64, 475, 645}, {67, 475, 560}};
  for (const auto& h : help) {
    int name = h[0], nameX = h[1], descX = h[2];
    places.push_back({name, b22.get(), descX - nameX - 4, {}});
    places.push_back({name + 1, r20.get(), 805 - descX, {}});
    if (name != 53) places.push_back({name + 2, r20.get(), 805 - nameX, {}});
  }
  places.push_back({101, b22.get(), 365 - 250 - 4, {}});  // help: the demonstration's name and line
  places.push_back({105, b22.get(), 365 - 250 - 4, {}});  // help: taking back a step, the same way
  for (int n : {textPadUndoRestart, textPadMenuHint}) places.push_back({n, r20.get(), helpKeysRoom, {31, 31}});
  places.push_back({textPadHelp, r20.get(), helpKeysRoom, {31}});
  places.push_back({textPadChooseBack, r20.get(), helpMenusRoom, {31, 31}});  // the menus' column, left of the panel
  places.push_back({103, b22.get(), 88, {}});             // its banner in a box 92 wide
  // H from here: the thinking sign with its dots and the note, over the board
  places.push_back({textHintThinking, b22.get(), 700, {}});
  places.push_back({textHintNoWay, b22.get(), 700, {}});
  for (const char* table : textTables) {
    textTable = TextTable{};
    readTextTable(mediaPath(table).c_str());
    for (const Place& p : places) {
      const std::string& line = textLine(p.line);
      std::string text = p.args.size() == 2   ? formatTextLine(line, {p.args[0], p.args[1]})
                         : p.args.size() == 1 ? formatTextLine(line, {p.args[0]})
                                              : formatTextLine(line, {});
      EXPECT_EQ(text.find('%'), std::string::npos) << table << " line " << p.line << " not formatted: " << text;
      EXPECT_FALSE(text.empty()) << table << " line " << p.line;
      EXPECT_LE(al_get_text_width(p.font, text.c_str()), p.width) << table << " line " << p.line << ": " << text;
    }
    // The lines that name keys, with the default ones: the top-bar buttons
    // (88 wide) and the help page's demonstration and undo lines.
    for (int i = 0; i < 3; ++i) {
      std::string label = textLineWithKeys(112 + i, topBarDefaultKeys[i]);
      EXPECT_LE(al_get_text_width(b13.get(), label.c_str()), 82) << table << ": " << label;
    }
    for (int n : {102, 106})
      EXPECT_LE(al_get_text_width(r20.get(), helpLine(n).c_str()), 805 - 365) << table << ": " << helpLine(n);
    // The result screen's count of steps taken back, from x 185 up to the continue label's shade.
    const int stepsWidth = 500 - al_get_text_width(r20.get(), textLine(13).c_str()) / 2 - 185 - 8;
    std::string steps = formatTextLine(textLine(104), {999});
    EXPECT_LE(al_get_text_width(r20.get(), steps.c_str()), stepsWidth) << table << " line 104: " << steps;
    // The reset dialog's panel follows its question: the second line must fit it too.
    EXPECT_LE(al_get_text_width(b22.get(), textLine(83).c_str()),
              al_get_text_width(b22.get(), textLine(77).c_str()) + 40)
        << table;
    // The banner is rendered 2 px into a 42 px strip: nothing may hang below it.
    int bx, by, bw, bh;
    al_get_text_dimensions(b40.get(), textLine(10).c_str(), &bx, &by, &bw, &bh);
    EXPECT_LE(2 + by + bh, 42) << table << ": banner glyphs below the strip";
    // The answers stand in hover boxes 58 px wide.
    for (int n : {78, 79}) EXPECT_LE(al_get_text_width(b22.get(), textLine(n).c_str()), 58) << table << " line " << n;
  }
}

}  // namespace
