/*
 * Checks how the settings file is read and written. parseSettings turns text into Settings,
 * keeping the defaults for any line it cannot use. settingsFileText and settingsFileTextOver write
 * the settings back, and round trips check that the reader and writers agree. saveSettings and
 * readSettings are run against a scratch directory, with odd files such as a FIFO, a directory and
 * an oversized file. languageFromLocale picks a first language from the locale variables, and
 * takeProblems collects the warnings raised while parsing.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <array>
#include <string>

#include "data/files.h"
#include "data/problems.h"
#include "data/settings.h"
#include "support/test_env.h"

namespace {

// Fields as one array, so a single EXPECT_EQ compares and prints all three together.
std::array<int, 3> fields(const Settings& s) { return {s.windowWidth, s.windowHeight, s.fullScreen}; }

TEST(SettingsFile, ReadsWhatItCanAndKeepsDefaultsForTheRest) {
  struct Case {
    std::string text;
    std::array<int, 3> expected;
  } cases[] = {
      {"", {1024, 768, 0}},
      {"window width = 1600\nwindow height = 900\nfull screen = yes\n", {1600, 900, 1}},
      {"  window width=1600  \r\nwindow height =\t900\r\nfull screen = 1", {1600, 900, 1}},
      {"# a comment = 5\nwindow width = 1280\n", {1280, 768, 0}},
      {"colour = blue\nwindow width = 1280\nnonsense line\n", {1280, 768, 0}},
      {"window width = 100\nwindow height = 99999999999\n", {1024, 768, 0}},  // out of range
      {"window width = -1600\nwindow height = 9OO\nfull screen = maybe\n", {1024, 768, 0}},
      {"window width = 1600 px\nwindow height = 0x300\n", {1024, 768, 0}},
      {"full screen = yes\nfull screen = no\n", {1024, 768, 0}},  // the last one counts
      {"window width = 16384\nwindow height = 240\n", {16384, 240, 0}},
      {std::string("window width = 1200\0\nwindow height = 700\n", 40), {1024, 700, 0}},
  };
  // A value is taken only as a plain whole number in range; a value it rejects leaves the default
  // in place. The last case's length of 40 cuts off the final newline, so the height line is read
  // without one, while the width line with the NUL gives the default.
  for (const Case& c : cases) EXPECT_EQ(fields(parseSettings(c.text)), c.expected) << c.text;
  Settings s{1366, 705, 1};
  // Round trip: what settingsFileText writes reads back to the same fields.
  EXPECT_EQ(fields(parseSettings(settingsFileText(s))), fields(s));
}

TEST(SettingsFile, SavedAtomicallyAndRestored) {
  ScratchMedia media;
  settings = Settings{1600, 900, 1};
  ASSERT_TRUE(saveSettings());
  // No temporary file may be left behind once the save succeeds.
  EXPECT_FALSE(media.exists("settings.txt.tmp"));
  settings = Settings{};
  readSettings();
  EXPECT_EQ(fields(settings), (std::array<int, 3>{1600, 900, 1}));
}

TEST(SettingsFile, KeepsTheLanguageAndTakesAFirstOneFromTheLocale) {
  struct Case {
    std::string text;
    Language expected;
  } files[] = {
      {"", Language::unset},
      {"language = pl\n", Language::polish},
      {"language = en\r\n", Language::english},
      {"language = pl\nlanguage = en\n", Language::english},
      {"language = de\n", Language::unset},
      {"language = PL\n", Language::unset},
  };
  // Values are matched case-sensitively, unknown codes leave the language unset, and the last line
  // counts.
  for (const Case& c : files) EXPECT_EQ(parseSettings(c.text).language, c.expected) << c.text;
  for (Language l : {Language::unset, Language::polish, Language::english}) {
    Settings s;
    s.language = l;
    EXPECT_EQ(parseSettings(settingsFileText(s)).language, l);
  }
  // LC_ALL, then LC_MESSAGES, then LANG: the first one set and not empty.
  struct Locale {
    const char *all, *messages, *lang;
    Language expected;
  } locales[] = {
      {nullptr, nullptr, "pl_PL.UTF-8", Language::polish},
      {nullptr, nullptr, "pl", Language::polish},
      {nullptr, nullptr, "en_US.UTF-8", Language::english},
      {nullptr, nullptr, "C.UTF-8", Language::english},
      {nullptr, nullptr, nullptr, Language::english},
      {"", "", "pl_PL", Language::polish},
      {"C", nullptr, "pl_PL.UTF-8", Language::english},
      {nullptr, "pl_PL.UTF-8", "en_GB.UTF-8", Language::polish},
      {"pl_PL@euro", "en_US", "en_US", Language::polish},
      {nullptr, nullptr, "p", Language::english},
  };
  // Empty strings count as unset, "C" picks English, "@euro" still reads as Polish, and a single
  // "p" falls back to English.
  for (const Locale& l : locales)
    EXPECT_EQ(languageFromLocale(l.all, l.messages, l.lang), l.expected)
        << (l.all ? l.all : "-") << " " << (l.messages ? l.messages : "-") << " " << (l.lang ? l.lang : "-");
}

// What no settings file is: each gives the defaults, at once.
// An unknown value is a slip of the player's hand: the default, a word on
// the console, and every other line still read.
TEST(SettingsFile, TheDeadEndWarningIsYesUnlessSaidNo) {
  struct Case {
    std::string text;
    int expected;
    bool problem;
  } cases[] = {
      {"", 1, false},
      {"warn when stuck = no\n", 0, false},
      {"warn when stuck=off\r\n", 0, false},
      {"warn when stuck = yes\n", 1, false},
      {"warn when stuck = no\nwarn when stuck = perhaps\n", 1, true},
      {"warn when stuck = \n", 1, true},
      {"window width = 1600\nwarn when stuck = \x01\xff\nfull screen = yes\n", 1, true},
  };
  for (const Case& c : cases) {
    // Drains earlier problems, so the count below belongs to this parse alone.
    takeProblems();
    Settings s = parseSettings(c.text);
    EXPECT_EQ(s.warnStuck, c.expected) << c.text;
    EXPECT_EQ(takeProblems().size(), c.problem ? 1u : 0u) << c.text;
  }
  // Even with invalid bytes on the warning line, the width and full-screen lines around it are
  // still read.
  EXPECT_EQ(fields(parseSettings(cases[6].text)), (std::array<int, 3>{1600, 768, 1}));

  // Written only when off, and a line switched back to its default goes.
  Settings off;
  off.warnStuck = 0;
  std::string text = "# mine\nwarn when stuck = no\nlanguage = pl\n";
  // A file with the warning off reads back as off.
  EXPECT_EQ(parseSettings(settingsFileText(off)).warnStuck, 0);
  EXPECT_EQ(settingsFileText(Settings{}).find("warn when stuck"), std::string::npos);
  Settings on = parseSettings(text);
  on.warnStuck = 1;
  // settingsFileTextOver rewrites the old text: with the warning back on, its line is removed,
  // while the comment and the language stay.
  std::string over = settingsFileTextOver(text, on);
  EXPECT_EQ(over.find("warn when stuck"), std::string::npos) << over;
  EXPECT_NE(over.find("# mine\n"), std::string::npos) << over;
  EXPECT_EQ(parseSettings(over).language, Language::polish);
  // Turning the warning off again writes the line back.
  EXPECT_EQ(parseSettings(settingsFileTextOver(over, off)).warnStuck, 0);
}

TEST(SettingsFile, HostileFilesGiveTheDefaults) {
  ScratchMedia media;
  std::string path = media.path("settings.txt");
  settings = Settings{1600, 900, 1};
  ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);  // nobody writes: a reader that waits would hang
  readSettings();
  // A FIFO in place of the file gives the defaults, not the values set before.
  EXPECT_EQ(fields(settings), (std::array<int, 3>{1024, 768, 0}));
  std::remove(path.c_str());
  // A directory in the file's place gives the defaults as well.
  ASSERT_EQ(::mkdir(path.c_str(), 0755), 0);
  settings = Settings{1600, 900, 1};
  readSettings();
  EXPECT_EQ(fields(settings), (std::array<int, 3>{1024, 768, 0}));
  ::rmdir(path.c_str());
}

// A huge file is read only so far; a line cut there is not read as a
// shorter number.
TEST(SettingsFile, AHugeFileIsReadOnlyAsFarAsTheCap) {
  ScratchMedia media;
  std::string text = "window height = 900\n";
  // 20 + 4059 + 1 bytes bring the text to 4080, so the 4096-byte cap falls 16 bytes into the next
  // line.
  text += std::string(4096 - text.size() - 17, '#') + "\n";
  text += "window width = 1600\n";  // crosses the cap after "window width = 1"
  text += std::string(1 << 20, 'x');
  media.write("settings.txt", text);
  readSettings();
  // Height is read, while the width line cut at the cap is dropped, so width keeps 1024.
  EXPECT_EQ(fields(settings), (std::array<int, 3>{1024, 900, 0}));
}

}  // namespace
