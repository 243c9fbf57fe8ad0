// The keys that do each action, as the player chose them in the settings
// file: every screen and the play read the keyboard through these.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "data/settings.h"

constexpr int keysPerAction = 2;
using ActionKeys = std::array<int, keysPerAction>;  // 0: no key in that place

struct KeyBindings {
  std::array<ActionKeys, actionCount> keys{};
};

extern KeyBindings keyBindings;

KeyBindings defaultKeyBindings();

// The bindings of the settings' key lines. A line that names no key, an
// unknown key or more keys than an action takes, or that shares a key with
// another action, leaves its action at the default keys with one warning.
KeyBindings bindingsFrom(const std::array<std::string, actionCount>& lines, std::vector<std::string>& warnings);
// The keys as the file writes them: "Z, Backspace".
std::string keysText(const ActionKeys& keys);

// The pad button of each pad action.
struct PadBindings {
  std::array<int, padActionCount> buttons{};
};

extern PadBindings padBindings;

PadBindings defaultPadBindings();

// The bindings of the settings' pad lines: a line that is not one button
// number the driver can report, or that shares its button with another
// action used in the same place (in play, or in the menus), leaves its
// action at the default button with one warning.
PadBindings padBindingsFrom(const std::array<std::string, padActionCount>& lines, std::vector<std::string>& warnings);

// The action other than a, in a's place (play, or the menus), whose button
// that is; -1 for none.
int padActionOfButton(const PadBindings& b, PadAction a, int button);
// The button made a's; another action of that place with it swaps, taking
// a's button, so that no button does two things in one place.
PadBindings withPadButton(PadBindings b, PadAction a, int button);
// padBindings into settings.padLines, a default button as an empty line,
// saved at once as saveKeyBindings saves the keys.
void savePadBindings();
// "Button 3" in the language shown.
std::string padButtonLabel(int button);

// Reads settings.keyLines and padLines into keyBindings and padBindings,
// warns on stderr of each line that fell back, and keeps the lines that
// hold for the next save.
void useSettingsKeys();

// One of the action's keys held, or the pad's button for it, or for a walk
// the pad pointing that way.
bool actionHeld(Action a);
// takeKey for each of the action's keys that is held, and the pad's likewise;
// true when one was.
bool takeAction(Action a);
bool padActionHeld(PadAction a);
// The way back out of a screen: the quit key or the pad's back button,
// taken; backHeld only looks.
bool takeBack();
bool backHeld();
// A row of the key lists, for the actions first to first + count - 1: the
// default keys' own words (defaultText) while those keys are all bound, then
// any other key bound; otherwise the keys' names.
std::string keysLabel(Action first, int count, const std::string& defaultText);
// The action's first key, 0 for none.
int firstKeyOf(Action a);

// The action the key does, -1 for none.
int actionOfKey(const KeyBindings& b, int key);
// Enter chooses on every screen, and a key the settings file cannot name
// could not be kept: neither is ever bound.
bool bindable(int key);
// The key made a's first key, a second key staying. A key of another action
// swaps: that action takes a's first key in its place. So every action keeps
// a key whatever is bound.
KeyBindings withFirstKey(KeyBindings b, Action a, int key);
// keyBindings into settings.keyLines, a default binding as an empty line, and
// saved to the settings file at once; a failure is told on stderr.
void saveKeyBindings();
