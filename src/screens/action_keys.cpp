/*
 * Holds the game's key and pad bindings, builds them from the settings' lines and tests them in
 * play. bindingsFrom and padBindingsFrom start from the defaults, take each line that parses, turn
 * back whatever clashes and report every action that fell back as a warning. useSettingsKeys runs
 * both and writes the outcome back to the settings, as lines left empty where a default is kept.
 * withFirstKey and withPadButton rebind one action by swapping with the action that held the key
 * or button, so no clash arises. actionHeld and takeAction join an action's keys with its pad
 * part, which is a pointing direction or a button.
 */
#include "screens/action_keys.h"

#include <allegro5/allegro.h>

#include "data/paths.h"
#include "data/text_table.h"
#include "draw/draw.h"
#include "platform/input.h"
#include "platform/platform.h"

KeyBindings keyBindings = defaultKeyBindings();
PadBindings padBindings = defaultPadBindings();

namespace {

// Zero marks an empty key slot and is never shared, so {key, 0} tests a single key.
bool sharesKey(const ActionKeys& a, const ActionKeys& b) {
  for (int x : a)
    for (int y : b)
      if (x && x == y) return true;
  return false;
}

// Compares the whole array, order included: {R, Space} is not the default {Space, R}.
bool isDefault(const ActionKeys& keys, Action a) { return keys == defaultKeyBindings().keys[int(a)]; }

// At most keysPerAction known names between commas, each once; false otherwise.
bool parseKeys(const std::string& line, ActionKeys& keys) {
  keys = {};
  int count = 0;
  size_t start = 0;
  // Worked: "Z, Backspace" gives two codes; "Z," ends on an empty name after the comma, which
  // gives code 0 and fails; a repeat of the first name is not stored twice.
  while (start <= line.size()) {
    size_t comma = line.find(',', start);
    if (comma == std::string::npos) comma = line.size();
    std::string_view name(line.data() + start, comma - start);
    // Blanks and tabs around a name are trimmed; an all-blank name gives code 0.
    size_t first = name.find_first_not_of(" \t"), last = name.find_last_not_of(" \t");
    int code = first == std::string_view::npos ? 0 : keyNamed(name.substr(first, last - first + 1));
    // The count is tested before storing, so one name more than keysPerAction fails the whole
    // line.
    if (code == 0 || count == keysPerAction) return false;
    if (count == 0 || keys[0] != code) keys[count++] = code;
    start = comma + 1;
  }
  return count > 0;
}

// Defaults share no key, so turning all the chosen ones that share a key
// back to their defaults, until none does, ends every clash.
void endClashes(KeyBindings& b, std::array<bool, actionCount>& fellBack) {
  // Each pass turns every non-default action in a clash back to its default, while a default in a
  // clash stays, so the chosen binding yields. Worked: undo set to Up shares it with walkUp's
  // default, so undo goes back to Z, Backspace and is marked fellBack. A restored default can meet
  // another chosen binding, hence the repeat; each pass turns at least one more action to its
  // default, so the loop ends.
  for (bool changed = true; changed;) {
    std::array<bool, actionCount> clashing{};
    for (int a = 0; a < actionCount; ++a)
      for (int other = 0; other < actionCount; ++other)
        if (other != a && sharesKey(b.keys[a], b.keys[other]) && !isDefault(b.keys[a], Action(a))) clashing[a] = true;
    changed = false;
    for (int a = 0; a < actionCount; ++a) {
      if (!clashing[a]) continue;
      b.keys[a] = defaultKeyBindings().keys[a];
      fellBack[a] = changed = true;
    }
  }
}

// The pad's part in the keys' actions: the walks where it points, the others
// by a button of their own.
struct PadWalk {
  Action action;
  PadDir dir;
};
struct PadButton {
  Action action;
  PadAction button;
};

// Walk actions take the pad's pointing and the actions in padButtons a bound button; any other
// action gets -1 from padButtonOf.
constexpr PadWalk padWalks[] = {{Action::walkUp, PadDir::up},
                                {Action::walkDown, PadDir::down},
                                {Action::walkLeft, PadDir::left},
                                {Action::walkRight, PadDir::right}};
constexpr PadButton padButtons[] = {{Action::undo, PadAction::undo},
                                    {Action::restart, PadAction::restart},
                                    {Action::hint, PadAction::hint},
                                    {Action::help, PadAction::help},
                                    {Action::menu, PadAction::menu}};

// The pad button of a keys' action; -1 for none.
int padButtonOf(Action a) {
  for (const PadButton& b : padButtons)
    if (b.action == a) return padBindings.buttons[int(b.button)];
  return -1;
}

bool padPartHeld(Action a) {
  for (const PadWalk& w : padWalks)
    if (w.action == a) return padPointing(w.dir);
  return padButtonHeld(padButtonOf(a));
}

bool takePadPart(Action a) {
  for (const PadWalk& w : padWalks)
    if (w.action == a) return takePadPointing(w.dir);
  return takePadButton(padButtonOf(a));
}

// Choose and back act in the menus, the others in play: only buttons of the
// same place must differ.
bool inMenus(int a) { return PadAction(a) == PadAction::choose || PadAction(a) == PadAction::back; }

// True when another action of the same place already has a's button.
bool padClash(const PadBindings& b, int a) { return padActionOfButton(b, PadAction(a), b.buttons[a]) >= 0; }

// One whole number the driver can report as a button.
bool parseButton(const std::string& line, int& button) {
  // One or two digits only: "07" reads as 7, while signs, blanks and three digits fail; the value
  // must be under padButtonCount.
  if (line.empty() || line.size() > 2) return false;
  button = 0;
  for (char c : line) {
    if (c < '0' || c > '9') return false;
    button = button * 10 + (c - '0');
  }
  return button < padButtonCount;
}

}  // namespace

// The driver numbers a pad's buttons as the kernel lists their codes: on the
// common layout, 0 A, 1 B, 2 X, 3 Y, 6 Back, 7 Start. No named layout is
// given, so these raw numbers are the defaults.
PadBindings defaultPadBindings() {
  // Back and undo share button 1, which stands because back acts in menus and undo in play.
  PadBindings b;
  b.buttons[int(PadAction::choose)] = 0;
  b.buttons[int(PadAction::back)] = 1;
  b.buttons[int(PadAction::undo)] = 1;
  b.buttons[int(PadAction::restart)] = 3;
  b.buttons[int(PadAction::hint)] = 2;
  b.buttons[int(PadAction::help)] = 6;
  b.buttons[int(PadAction::menu)] = 7;
  return b;
}

// As with the keys, the defaults share no button within a place, so turning
// the chosen ones that clash back to theirs, until none does, ends every clash.
PadBindings padBindingsFrom(const std::array<std::string, padActionCount>& lines, std::vector<std::string>& warnings) {
  const PadBindings defaults = defaultPadBindings();
  PadBindings b = defaults;
  std::array<bool, padActionCount> fellBack{};
  // An empty line keeps the default without a warning; parseButton may have written part of a
  // number before failing, so the slot is put back to the default.
  for (int a = 0; a < padActionCount; ++a)
    if (!lines[a].empty() && !parseButton(lines[a], b.buttons[a])) {
      b.buttons[a] = defaults.buttons[a];
      fellBack[a] = true;
    }
  for (bool changed = true; changed;) {
    changed = false;
    std::array<bool, padActionCount> clashing{};
    // Only chosen buttons are turned back: of two that clash, a default one stays.
    for (int a = 0; a < padActionCount; ++a) clashing[a] = b.buttons[a] != defaults.buttons[a] && padClash(b, a);
    for (int a = 0; a < padActionCount; ++a)
      if (clashing[a]) {
        b.buttons[a] = defaults.buttons[a];
        fellBack[a] = changed = true;
      }
  }
  for (int a = 0; a < padActionCount; ++a)
    if (fellBack[a])
      warnings.push_back(std::string("pad ") + padActionSettingName(PadAction(a)) +
                         ": not a button from 0 to 31, or the button of another action, kept " +
                         std::to_string(b.buttons[a]));
  return b;
}

KeyBindings defaultKeyBindings() {
  KeyBindings b;
  b.keys[int(Action::walkUp)] = {ALLEGRO_KEY_UP, 0};
  b.keys[int(Action::walkDown)] = {ALLEGRO_KEY_DOWN, 0};
  b.keys[int(Action::walkLeft)] = {ALLEGRO_KEY_LEFT, 0};
  b.keys[int(Action::walkRight)] = {ALLEGRO_KEY_RIGHT, 0};
  b.keys[int(Action::undo)] = {ALLEGRO_KEY_Z, ALLEGRO_KEY_BACKSPACE};
  b.keys[int(Action::restart)] = {ALLEGRO_KEY_SPACE, ALLEGRO_KEY_R};
  b.keys[int(Action::hint)] = {ALLEGRO_KEY_H, 0};
  b.keys[int(Action::help)] = {ALLEGRO_KEY_I, 0};
  b.keys[int(Action::menu)] = {ALLEGRO_KEY_M, 0};
  b.keys[int(Action::fullScreen)] = {ALLEGRO_KEY_F11, 0};
  b.keys[int(Action::quit)] = {ALLEGRO_KEY_ESCAPE, 0};
  return b;
}

KeyBindings bindingsFrom(const std::array<std::string, actionCount>& lines, std::vector<std::string>& warnings) {
  KeyBindings b = defaultKeyBindings();
  std::array<bool, actionCount> fellBack{};
  for (int a = 0; a < actionCount; ++a) {
    // An empty line means the default and warns of nothing.
    if (lines[a].empty()) continue;
    ActionKeys keys;
    if (parseKeys(lines[a], keys))
      b.keys[a] = keys;
    else
      fellBack[a] = true;
  }
  // Clashes are settled only after every line is read, so the order of the actions does not decide
  // which one yields.
  endClashes(b, fellBack);
  for (int a = 0; a < actionCount; ++a)
    if (fellBack[a])
      warnings.push_back(std::string("key ") + actionSettingName(Action(a)) + ": unknown keys or a key of another action, kept " +
                         keysText(b.keys[a]));
  return b;
}

std::string keysText(const ActionKeys& keys) {
  std::string text;
  for (int k : keys) {
    if (!k) continue;
    if (!text.empty()) text += ", ";
    text += keyName(k);
  }
  return text;
}

namespace {

// Settings store only what differs from the default: a default binding writes an empty line.
void keepKeyLines() {
  for (int a = 0; a < actionCount; ++a)
    settings.keyLines[a] = isDefault(keyBindings.keys[a], Action(a)) ? "" : keysText(keyBindings.keys[a]);
}

void keepPadLines() {
  const PadBindings defaults = defaultPadBindings();
  for (int a = 0; a < padActionCount; ++a)
    settings.padLines[a] = padBindings.buttons[a] == defaults.buttons[a] ? "" : std::to_string(padBindings.buttons[a]);
}

}  // namespace

namespace {

constexpr Action topBarActions[3] = {Action::help, Action::restart, Action::menu};

// A button has room for one key beside its word: the first.
std::string topBarKeys(int i) {
  // keysLabel returns topBarDefaultKeys[i] unchanged only while the default keys are all still
  // bound and nothing is added; any other binding shows its first key alone.
  std::string label = keysLabel(topBarActions[i], 1, topBarDefaultKeys[i]);
  return label == topBarDefaultKeys[i] ? label : keyName(firstKeyOf(topBarActions[i]));
}

}  // namespace

void useSettingsKeys() {
  // topBarKeys reads keyBindings whenever it is called, so the top bar's labels follow the
  // bindings loaded below and any later rebinding.
  topBarKeysOf = topBarKeys;
  std::vector<std::string> warnings;
  keyBindings = bindingsFrom(settings.keyLines, warnings);
  for (const std::string& w : warnings) I_Warning("settings: %s", w.c_str());
  // Written back so the settings hold the bindings in force, fallbacks included, spelled as
  // keysText names them.
  keepKeyLines();
  warnings.clear();
  padBindings = padBindingsFrom(settings.padLines, warnings);
  for (const std::string& w : warnings) I_Warning("settings: %s", w.c_str());
  keepPadLines();
}

// Only actions of the same place count; gives the other action's index, or -1.
int padActionOfButton(const PadBindings& b, PadAction a, int button) {
  for (int other = 0; other < padActionCount; ++other)
    if (other != int(a) && inMenus(other) == inMenus(int(a)) && b.buttons[other] == button) return other;
  return -1;
}

// A button another action of the same place held goes to that action in exchange for a's old one.
// Worked with the defaults: binding undo to 3 while restart has 3 leaves undo on 3 and restart on
// 1.
PadBindings withPadButton(PadBindings b, PadAction a, int button) {
  int other = padActionOfButton(b, a, button);
  if (other >= 0) b.buttons[other] = b.buttons[int(a)];
  b.buttons[int(a)] = button;
  return b;
}

void savePadBindings() {
  keepPadLines();
  if (!saveSettings()) I_Warning("cannot save the pad buttons to %s", gamePaths.settings.c_str());
}

std::string padButtonLabel(int button) { return formatTextLine(textLine(textPadButton), {button}); }

// Key 0 never matches, as empty slots are never shared.
int actionOfKey(const KeyBindings& b, int key) {
  for (int a = 0; a < actionCount; ++a)
    if (sharesKey(b.keys[a], {key, 0})) return a;
  return -1;
}

// A key counts only if its name reads back to the same code, so a bound key saved as text parses
// to that key again; the Enter keys are kept out.
bool bindable(int key) {
  return key > 0 && key != ALLEGRO_KEY_ENTER && key != ALLEGRO_KEY_PAD_ENTER && keyNamed(keyName(key)) == key;
}

// The key becomes a's first; an action that had it takes a's old first key in that slot. Worked
// with the defaults: walkUp taking Z leaves undo with Up and Backspace. A key already a's own,
// first or second, leaves the bindings as they were.
KeyBindings withFirstKey(KeyBindings b, Action a, int key) {
  ActionKeys& keys = b.keys[int(a)];
  int other = actionOfKey(b, key);
  if (other == int(a)) return b;
  if (other >= 0)
    for (int& k : b.keys[other])
      if (k == key) k = keys[0];
  keys[0] = key;
  return b;
}

void saveKeyBindings() {
  keepKeyLines();
  if (!saveSettings()) I_Warning("cannot save the keys to %s", gamePaths.settings.c_str());
}

bool actionHeld(Action a) {
  for (int k : keyBindings.keys[int(a)])
    if (k && keyHeld(k)) return true;
  return padPartHeld(a);
}

// The loop does not stop at the first key taken, so every bound key and the pad part are taken in
// the same call.
bool takeAction(Action a) {
  bool taken = false;
  for (int k : keyBindings.keys[int(a)])
    if (k && takeKey(k)) taken = true;
  if (takePadPart(a)) taken = true;
  return taken;
}

bool padActionHeld(PadAction a) { return padButtonHeld(padBindings.buttons[int(a)]); }

bool takeBack() {
  // Both are taken before they are joined, so a short-circuit skips neither.
  bool key = takeAction(Action::quit);
  bool button = takePadButton(padBindings.buttons[int(PadAction::back)]);
  return key || button;
}

bool backHeld() { return actionHeld(Action::quit) || padActionHeld(PadAction::back); }

int firstKeyOf(Action a) { return keyBindings.keys[int(a)][0]; }

// Over count actions from first: while every default key is still bound, the text is defaultText
// followed by ", name" for each key added beyond the defaults; once any default key is gone, all
// bound keys are listed instead.
std::string keysLabel(Action first, int count, const std::string& defaultText) {
  KeyBindings defaults = defaultKeyBindings();
  bool defaultsBound = true;
  std::string added, all;
  for (int a = int(first); a < int(first) + count; ++a) {
    for (int k : defaults.keys[a])
      if (k && !sharesKey(keyBindings.keys[a], {k, 0})) defaultsBound = false;
    for (int k : keyBindings.keys[a]) {
      if (!k) continue;
      all += (all.empty() ? "" : ", ") + keyName(k);
      if (!sharesKey(defaults.keys[a], {k, 0})) added += ", " + keyName(k);
    }
  }
  return defaultsBound ? defaultText + added : all;
}
