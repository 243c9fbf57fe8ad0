/*
 * Reads and writes the settings file of key = value lines. readSettings loads the file up to a
 * size cap and hands it to parseSettings. parseSettings trims each line, skips comments and lines
 * without '=', and passes each key and value to apply; a value that does not parse leaves the
 * setting as it was. saveSettings reads the file again and rewrites it through
 * settingsFileTextOver, which replaces the lines the game writes and keeps every other line. The
 * action name tables serve both reading and writing, so their order must match the Action and
 * PadAction enums.
 */
#include "data/settings.h"

#include <cstdlib>
#include <string_view>
#include <vector>

#include "data/files.h"
#include "data/paths.h"
#include "data/problems.h"

Settings settings{};

namespace {

// Far more than any settings file holds; a larger file is read only this far.
constexpr size_t settingsSizeCap = 4096;
// The upper bound for either window side; numberIn rejects any larger value, which leaves the
// default.
constexpr int largestWindowSide = 16384;
// '\n' is not among the blanks because trimming works on single lines; a trailing '\r' is still
// trimmed away.
constexpr const char* blanks = " \t\r\v\f";

std::string_view trimmed(std::string_view s) {
  size_t start = s.find_first_not_of(blanks);
  if (start == std::string_view::npos) return {};
  // find_last_not_of cannot give npos here, since start found a non-blank; for "  ab " start is 2,
  // the last non-blank is 3, and the length is 2.
  return s.substr(start, s.find_last_not_of(blanks) - start + 1);
}

// A whole decimal number in [low, high]; anything else is no value.
bool numberIn(std::string_view s, int low, int high, int& value) {
  // Six digits at most keeps v below 1000000, so the sum cannot overflow; a sign, a point or a
  // blank makes the value no number.
  if (s.empty() || s.size() > 6) return false;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v < low || v > high) return false;
  value = v;
  return true;
}

bool yesOrNo(std::string_view s, int& value) {
  // The comma expression stores the value and returns true in one statement; the match is
  // case-sensitive, so "Yes" is no value.
  if (s == "1" || s == "yes" || s == "true" || s == "on") return value = 1, true;
  if (s == "0" || s == "no" || s == "false" || s == "off") return value = 0, true;
  return false;
}

// Indexed by Action's enumerators through int(a), so the order must follow the enum.
constexpr const char* actionNames[actionCount] = {"up",      "down", "left", "right", "undo",       "restart",
                                                  "hint",    "help", "menu", "full screen", "quit"};

// Indexed by PadAction's enumerators, likewise in the enum's order.
constexpr const char* padActionNames[padActionCount] = {"choose", "back", "undo", "restart", "hint", "help", "menu"};

// The action a "<prefix> <action>" name stands for, -1 for none.
template <size_t n>
int bindingAction(std::string_view prefix, const char* const (&names)[n], std::string_view key) {
  // Only the key's start is compared with the prefix; the rest is trimmed before the names are
  // compared, so "key  full screen" still finds index 9.
  if (key.substr(0, prefix.size()) != prefix) return -1;
  for (size_t a = 0; a < n; ++a)
    if (trimmed(key.substr(prefix.size())) == names[a]) return int(a);
  return -1;
}

// A line of "<prefix> <action> = value" into its place among lines; an
// unknown action's line is dropped.
template <size_t n>
bool bindingLine(std::string_view prefix, const char* const (&names)[n], std::array<std::string, n>& lines,
                 std::string_view key, std::string_view value) {
  // Every key with the prefix counts as handled, even one whose action is unknown, so apply never
  // tries it as another setting.
  if (key.substr(0, prefix.size()) != prefix) return false;
  if (int a = bindingAction(prefix, names, key); a >= 0) lines[a] = std::string(value);
  return true;
}

bool keyLine(Settings& s, std::string_view key, std::string_view value) {
  return bindingLine("key ", actionNames, s.keyLines, key, value) ||
         bindingLine("pad ", padActionNames, s.padLines, key, value);
}

bool languageCode(std::string_view s, Language& value) {
  if (s == "pl") return value = Language::polish, true;
  if (s == "en") return value = Language::english, true;
  return false;
}

void warnStuckValue(Settings& s, std::string_view value) {
  // Unlike the other settings, a bad value here is reported and set back to 1, even after an
  // earlier line said no; the message quotes at most 40 characters of the value.
  if (yesOrNo(value, s.warnStuck)) return;
  s.warnStuck = 1;
  reportProblem("settings: warn when stuck = " + std::string(value.substr(0, 40)) + " is neither yes nor no: yes taken");
}

void apply(Settings& s, std::string_view key, std::string_view value) {
  // Keys are compared whole and case-sensitively, and an unknown key is ignored; a repeated key
  // ends with the last value that parsed, since each successful parse overwrites.
  if (keyLine(s, key, value))
    return;
  else if (key == "window width")
    numberIn(value, smallestWindowWidth, largestWindowSide, s.windowWidth);
  else if (key == "window height")
    numberIn(value, smallestWindowHeight, largestWindowSide, s.windowHeight);
  else if (key == "full screen")
    yesOrNo(value, s.fullScreen);
  else if (key == "language")
    languageCode(value, s.language);
  else if (key == "warn when stuck")
    warnStuckValue(s, value);
}

}  // namespace

Settings parseSettings(const std::string& text) {
  // Starts from the defaults in Settings, so a key the text never sets keeps its default.
  Settings s;
  for (const std::string& line : splitLines(text, settingsSizeCap)) {
    std::string_view l = trimmed(line);
    size_t eq = l.find('=');
    // The key ends at the first '=', so a value may itself contain '='; a '#' counts as a comment
    // only as the first non-blank character.
    if (l.empty() || l[0] == '#' || eq == std::string_view::npos) continue;
    apply(s, trimmed(l.substr(0, eq)), trimmed(l.substr(eq + 1)));
  }
  return s;
}

std::string settingsFileText(const Settings& s) {
  // Width, height and full screen are always written, so a fresh file lists them even at their
  // defaults.
  std::string text = "# Mug Cellar's window and language, restored at the next start\n"
                     "window width = " + std::to_string(s.windowWidth) + "\n" +
                     "window height = " + std::to_string(s.windowHeight) + "\n" +
                     "full screen = " + (s.fullScreen ? "yes" : "no") + "\n";
  // An unset language is left out, so the next start still takes it from the locale.
  if (s.language != Language::unset) text += std::string("language = ") + (s.language == Language::polish ? "pl" : "en") + "\n";
  // Left out at its default, so that older files read back as they were written.
  if (!s.warnStuck) text += "warn when stuck = no\n";
  // Empty bindings are skipped, which keeps the default keys; the lines follow the name tables'
  // order.
  for (int a = 0; a < actionCount; ++a)
    if (!s.keyLines[a].empty()) text += std::string("key ") + actionNames[a] + " = " + s.keyLines[a] + "\n";
  for (int a = 0; a < padActionCount; ++a)
    if (!s.padLines[a].empty()) text += std::string("pad ") + padActionNames[a] + " = " + s.padLines[a] + "\n";
  return text;
}

namespace {

// The setting a line sets, as parseSettings reads it; empty for a comment, a
// blank line or a line without '='.
std::string_view lineSetting(std::string_view line) {
  // Must split a line the same way parseSettings does, or a rewrite would misjudge which lines the
  // game owns.
  std::string_view l = trimmed(line);
  size_t eq = l.find('=');
  if (l.empty() || l[0] == '#' || eq == std::string_view::npos) return {};
  return trimmed(l.substr(0, eq));
}

// Only these lines are replaced on a rewrite. A binding line counts only when bindingAction knows
// its action, so a line naming an unknown action is kept as the player wrote it.
bool writtenSetting(std::string_view name) {
  return name == "window width" || name == "window height" || name == "full screen" || name == "language" ||
         name == "warn when stuck" ||
         bindingAction("key ", actionNames, name) >= 0 || bindingAction("pad ", padActionNames, name) >= 0;
}

}  // namespace

std::string settingsFileTextOver(const std::string& text, const Settings& s) {
  // With no old text, the fresh file is the whole result, heading comment included.
  if (text.empty()) return settingsFileText(s);
  // The written flags mark which fresh lines have been placed, so none is written twice.
  std::vector<std::string> fresh = splitLines(settingsFileText(s), settingsSizeCap);
  std::vector<bool> written(fresh.size());
  auto freshLine = [&](std::string_view name) {
    for (size_t i = 0; i < fresh.size(); ++i)
      if (lineSetting(fresh[i]) == name) return int(i);
    return -1;
  };
  std::string out;
  for (const std::string& line : splitLines(text, settingsSizeCap)) {
    std::string_view name = lineSetting(line);
    if (!writtenSetting(name)) {
      out += line + "\n";
      continue;
    }
    // Said twice, the setting is written once; one back at its default is left out.
    int i = freshLine(name);
    // For "window width = 800", "full screen = no", "window width = 900", the first width becomes
    // the fresh width line and the second is dropped; with no fresh line for the name, such as
    // warn when stuck at its default, i is -1 and the old line goes.
    if (i >= 0 && !written[i]) out += fresh[i] + "\n";
    if (i >= 0) written[i] = true;
  }
  // Settings the old text never set are appended in fresh order; the fresh heading comment has an
  // empty name here and is skipped.
  for (size_t i = 0; i < fresh.size(); ++i)
    if (!written[i] && !lineSetting(fresh[i]).empty()) out += fresh[i] + "\n";
  return out;
}

const char* actionSettingName(Action a) { return actionNames[int(a)]; }

const char* padActionSettingName(PadAction a) { return padActionNames[int(a)]; }

// Only the first non-empty variable decides, even when it names no language: "pl_PL.UTF-8" gives
// Polish, "C" gives English.
Language languageFromLocale(const char* lcAll, const char* lcMessages, const char* lang) {
  for (const char* value : {lcAll, lcMessages, lang})
    if (value && *value) return std::string_view(value).substr(0, 2) == "pl" ? Language::polish : Language::english;
  return Language::english;
}

void settleLanguage() {
  if (settings.language == Language::unset)
    settings.language = languageFromLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

void readSettings() {
  std::string bytes;
  // Reads one byte past the cap so that a file cut short can be told from one that just fits.
  readDataFile(gamePaths.settings.c_str(), settingsSizeCap + 1, bytes);
  // Cut short, the last line may end inside a number: it is dropped.
  if (bytes.size() > settingsSizeCap) bytes.erase(bytes.rfind('\n', settingsSizeCap - 1) + 1);
  settings = parseSettings(bytes);
}

bool saveSettings() {
  std::string bytes, error;
  // The current text is read so that the player's comments and unknown lines survive; when bytes
  // stay empty, settingsFileTextOver writes the fresh text alone.
  readDataFile(gamePaths.settings.c_str(), settingsSizeCap, bytes);
  // The reason in error is dropped; only success or failure is returned.
  return saveFilesTogether({{gamePaths.settings, settingsFileTextOver(bytes, settings)}}, error);
}
