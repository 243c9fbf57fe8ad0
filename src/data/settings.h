// The player's display settings, kept between runs in a small text file of
// `key = value` lines beside the progress files.
#pragma once

#include <array>
#include <string>

// The interface's language; unset until the first start takes it from the locale.
enum class Language { unset, polish, english };

// What the player's keys do; each may be bound to keys of the player's choice.
enum class Action { walkUp, walkDown, walkLeft, walkRight, undo, restart, hint, help, menu, fullScreen, quit };
constexpr int actionCount = 11;

// The action's name in the file, after "key ": "up", "undo", "full screen"...
const char* actionSettingName(Action a);

// What a gamepad's buttons do, each bound to one button of the player's
// choice: choose and back in the menus, the rest in play.
enum class PadAction { choose, back, undo, restart, hint, help, menu };
constexpr int padActionCount = 7;

// The pad action's name in the file, after "pad ".
const char* padActionSettingName(PadAction a);

struct Settings {
  int windowWidth = 1024;  // the window's size, also while full screen
  int windowHeight = 768;
  int fullScreen = 0;      // 1: the game starts full screen
  Language language = Language::unset;
  int warnStuck = 1;       // 0: no word over the board when the level can no longer be won
  // What follows "key <action> =", as written; empty keeps the default keys.
  // The keyboard's room reads the names.
  std::array<std::string, actionCount> keyLines{};
  // What follows "pad <action> =", likewise; the screens' room reads the number.
  std::array<std::string, padActionCount> padLines{};

  bool operator==(const Settings&) const = default;
};

extern Settings settings;

inline constexpr int smallestWindowWidth = 320;
inline constexpr int smallestWindowHeight = 240;

// Reads what it can: an unknown key, a bad line or a value out of range
// leaves that setting at its default. A missing file gives the defaults.
Settings parseSettings(const std::string& text);
std::string settingsFileText(const Settings& s);

// The language of a first start: the first of LC_ALL, LC_MESSAGES and LANG
// that is set and not empty, as the C library reads them; pl... is Polish,
// anything else (or none) English.
Language languageFromLocale(const char* lcAll, const char* lcMessages, const char* lang);
// An unset settings.language taken from the process's locale that way.
void settleLanguage();

// The file's text with the settings of s: each line the game writes in place
// of the first one that set it, the others after the text; the player's
// comments and every line the game does not write kept as they were.
std::string settingsFileTextOver(const std::string& text, const Settings& s);

void readSettings();
// Over the file as it stands; false when it could not be written.
bool saveSettings();
