#include "data/settings.h"

#include <string_view>

#include "data/files.h"
#include "data/paths.h"

Settings settings{};

namespace {

// Far more than any settings file holds; a larger file is read only this far.
constexpr size_t settingsSizeCap = 4096;
constexpr int largestWindowSide = 16384;
constexpr const char* blanks = " \t\r\v\f";

std::string_view trimmed(std::string_view s) {
  size_t start = s.find_first_not_of(blanks);
  if (start == std::string_view::npos) return {};
  return s.substr(start, s.find_last_not_of(blanks) - start + 1);
}

// A whole decimal number in [low, high]; anything else is no value.
bool numberIn(std::string_view s, int low, int high, int& value) {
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
  if (s == "1" || s == "yes" || s == "true" || s == "on") return value = 1, true;
  if (s == "0" || s == "no" || s == "false" || s == "off") return value = 0, true;
  return false;
}

constexpr const char* actionNames[actionCount] = {"up",      "down", "left", "right", "undo",       "restart",
                                                  "hint",    "help", "menu", "full screen", "quit"};

// The action a "key <action>" name stands for, -1 for none.
int keyLineAction(std::string_view key) {
  if (key.substr(0, 4) != "key ") return -1;
  for (int a = 0; a < actionCount; ++a)
    if (trimmed(key.substr(4)) == actionNames[a]) return a;
  return -1;
}

bool keyLine(Settings& s, std::string_view key, std::string_view value) {
  if (key.substr(0, 4) != "key ") return false;
  if (int a = keyLineAction(key); a >= 0) s.keyLines[a] = std::string(value);
  return true;
}

std::string keyLineText(const Settings& s, int a) { return std::string("key ") + actionNames[a] + " = " + s.keyLines[a]; }

bool languageCode(std::string_view s, Language& value) {
  if (s == "pl") return value = Language::polish, true;
  if (s == "en") return value = Language::english, true;
  return false;
}

void apply(Settings& s, std::string_view key, std::string_view value) {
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
}

}  // namespace

Settings parseSettings(const std::string& text) {
  Settings s;
  for (const std::string& line : splitLines(text, settingsSizeCap)) {
    std::string_view l = trimmed(line);
    size_t eq = l.find('=');
    if (l.empty() || l[0] == '#' || eq == std::string_view::npos) continue;
    apply(s, trimmed(l.substr(0, eq)), trimmed(l.substr(eq + 1)));
  }
  return s;
}

std::string settingsFileText(const Settings& s) {
  std::string text = "# Mug Cellar's window and language, restored at the next start\n"
                     "window width = " + std::to_string(s.windowWidth) + "\n" +
                     "window height = " + std::to_string(s.windowHeight) + "\n" +
                     "full screen = " + (s.fullScreen ? "yes" : "no") + "\n";
  if (s.language != Language::unset) text += std::string("language = ") + (s.language == Language::polish ? "pl" : "en") + "\n";
  for (int a = 0; a < actionCount; ++a)
    if (!s.keyLines[a].empty()) text += keyLineText(s, a) + "\n";
  return text;
}

std::string withKeyLines(const std::string& text, const Settings& s) {
  std::array<bool, actionCount> written{};
  std::string out;
  for (const std::string& line : splitLines(text, settingsSizeCap)) {
    std::string_view l = trimmed(line);
    size_t eq = l.find('=');
    int a = eq == std::string_view::npos || l[0] == '#' ? -1 : keyLineAction(trimmed(l.substr(0, eq)));
    if (a < 0) {
      out += line + "\n";
      continue;
    }
    // An empty line keeps the defaults: it is left out, as a fresh file leaves it.
    if (!written[a] && !s.keyLines[a].empty()) out += keyLineText(s, a) + "\n";
    written[a] = true;
  }
  for (int a = 0; a < actionCount; ++a)
    if (!written[a] && !s.keyLines[a].empty()) out += keyLineText(s, a) + "\n";
  return out;
}

const char* actionSettingName(Action a) { return actionNames[int(a)]; }

Language languageFromLocale(const char* lcAll, const char* lcMessages, const char* lang) {
  for (const char* value : {lcAll, lcMessages, lang})
    if (value && *value) return std::string_view(value).substr(0, 2) == "pl" ? Language::polish : Language::english;
  return Language::english;
}

void readSettings() {
  std::string bytes;
  readDataFile(gamePaths.settings.c_str(), settingsSizeCap + 1, bytes);
  // Cut short, the last line may end inside a number: it is dropped.
  if (bytes.size() > settingsSizeCap) bytes.erase(bytes.rfind('\n', settingsSizeCap - 1) + 1);
  settings = parseSettings(bytes);
}

bool saveKeyLines() {
  std::string bytes, error;
  // No file yet: the whole of the settings, as the first save writes them.
  if (!readDataFile(gamePaths.settings.c_str(), settingsSizeCap, bytes)) return saveSettings();
  return saveFilesTogether({{gamePaths.settings, withKeyLines(bytes, settings)}}, error);
}

bool saveSettings() {
  std::string error;
  return saveFilesTogether({{gamePaths.settings, settingsFileText(settings)}}, error);
}
