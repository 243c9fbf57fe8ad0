/*
 * Tests how keyboard and pad bindings are named, read, checked, edited and written back. Settings
 * text goes through parseSettings into keyLines and padLines, which bindingsFrom and
 * padBindingsFrom turn into bindings and share one list of warnings. withFirstKey and
 * withPadButton change one action and swap with whichever action already had the key or button.
 * settingsFileText and settingsFileTextOver write the chosen lines back. The tests change the
 * globals keyBindings, padBindings, input and settings, so the fixture puts them back after each
 * test.
 */
#include <gtest/gtest.h>

#include <allegro5/allegro.h>

#include <string>
#include <vector>

#include "data/settings.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "play/arrow_keys.h"
#include "screens/action_keys.h"

namespace {

// Each test runs with Allegro started and its keyboard installed. TearDown puts the global
// bindings and the input snapshot back to their defaults, so a test that rebinds keys cannot leak
// into the next one.
class KeyBindingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(al_init());
    ASSERT_TRUE(al_install_keyboard());
  }
  void TearDown() override {
    keyBindings = defaultKeyBindings();
    padBindings = defaultPadBindings();
    input = InputSnapshot{};
  }
};

// Builds long inputs by joining copies of one line; a count of zero or less gives an empty string.
std::string repeated(const std::string& line, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += line;
  return text;
}

// Writes one key line per action, all naming the same key. The first action keeps that key and
// every later one clashes, which is why that case expects actionCount - 1 warnings.
std::string everyActionOn(const std::string& key) {
  std::string text;
  for (int a = 0; a < actionCount; ++a) text += std::string("key ") + actionSettingName(Action(a)) + " = " + key + "\n";
  return text;
}

// Names come from keyName, and keyNamed reads them back whatever their case. Key 0 has an empty
// name, and an unknown or empty name reads as 0.
TEST_F(KeyBindingsTest, NamesAreTheKeyboardsOwnInAnyCase) {
  EXPECT_EQ(keyName(ALLEGRO_KEY_BACKSPACE), "Backspace");
  EXPECT_EQ(keyName(ALLEGRO_KEY_UP), "Up");
  EXPECT_EQ(keyName(ALLEGRO_KEY_W), "W");
  EXPECT_EQ(keyName(0), "");
  for (int k : {ALLEGRO_KEY_W, ALLEGRO_KEY_F11, ALLEGRO_KEY_PAD_0, ALLEGRO_KEY_ESCAPE, ALLEGRO_KEY_SPACE})
    EXPECT_EQ(keyNamed(keyName(k)), k) << keyName(k);
  EXPECT_EQ(keyNamed("bACKspace"), ALLEGRO_KEY_BACKSPACE);
  EXPECT_EQ(keyNamed("Nosuchkey"), 0);
  EXPECT_EQ(keyNamed(""), 0);
}

// Whatever the key lines hold, every action keeps keys of its own, a line
// that cannot stand falls back to its default with a warning, and the other
// settings in the file are read as before.
TEST_F(KeyBindingsTest, HostileKeyLinesFallBackToTheDefaults) {
  // Non-key settings are mixed into every case and checked after each parse, so a bad key line
  // must not disturb the lines around it.
  const std::string others = "window width = 1280\nlanguage = pl\n";
  // The defaults these cases expect: walk up on Up alone, and undo on Z then Backspace. A 0 marks
  // an empty second slot.
  const ActionKeys up = {ALLEGRO_KEY_UP, 0}, undo = {ALLEGRO_KEY_Z, ALLEGRO_KEY_BACKSPACE};
  // padUndo and padChoose default to 1 and 0, the default buttons the cases expect, so only the
  // cases that change a button name it. In "10000 lines", only one warning comes from 5000 bad
  // "key up" lines, because the last line for an action is the one that counts.
  struct Case {
    const char* what;
    std::string lines;
    ActionKeys up, undo;
    size_t warnings;
    int padUndo = 1, padChoose = 0;
  } cases[] = {
      {"none", "", up, undo, 0},
      {"chosen", "key up = W\nkey undo = u, Tab\n", {ALLEGRO_KEY_W, 0}, {ALLEGRO_KEY_U, ALLEGRO_KEY_TAB}, 0},
      {"spaces and case", "  key   up=  w ,  up \r\n", {ALLEGRO_KEY_W, ALLEGRO_KEY_UP}, undo, 0},
      {"the same key twice", "key up = W, W\n", {ALLEGRO_KEY_W, 0}, undo, 0},
      {"unknown name", "key up = Hyperspace\n", up, undo, 1},
      {"one name of two unknown", "key undo = Z, Nope\n", up, undo, 1},
      {"empty name", "key undo = Z,\n", up, undo, 1},
      {"three keys", "key undo = A, B, C\n", up, undo, 1},
      {"unknown action", "key dance = W\nkey = W\n", up, undo, 0},
      {"another action's default", "key up = Z\n", up, undo, 1},
      {"two chosen alike", "key up = W\nkey undo = W\n", up, undo, 2},
      {"every action on one key", everyActionOn("Escape"), up, undo, actionCount - 1},
      {"the last line counts", "key up = A\nkey up = W\n", {ALLEGRO_KEY_W, 0}, undo, 0},
      {"binary junk", std::string("key up = \x01\xff\xfe\0W\nkey undo = \x80\x80\n", 28), up, undo, 2},
      {"10000 lines", repeated("key up = Nope\nkey undo = W\n", 5000), up, {ALLEGRO_KEY_W, 0}, 1},
      {"pad buttons chosen", "pad undo = 4\npad choose=  2 \n", up, undo, 0, 4, 2},
      {"an old file, no pad lines", "full screen = no\n", up, undo, 0},
      {"unknown pad action", "pad dance = 4\npad = 4\npad up = 4\npad  undo = 5\n", up, undo, 0, 5},
      {"pad button past the driver's", "pad undo = 32\npad choose = 99999999999999999999\n", up, undo, 2},
      {"negative pad button", "pad undo = -1\n", up, undo, 1},
      {"pad junk", std::string("pad undo = B\npad choose = 1.5\npad hint = 0x3\npad menu = \x80\0\n", 59), up, undo, 4},
      {"pad undo on restart's button", "pad undo = 3\n", up, undo, 1},
      {"back and undo share, choose on menu's", "pad undo = 1\npad choose = 7\npad back = 1\n", up, undo, 0, 1, 7},
      {"pad choose on back's", "pad choose = 1\n", up, undo, 1},
  };
  for (const Case& c : cases) {
    // Each case is parsed with the other settings in front of it.
    Settings s = parseSettings(others + c.lines);
    EXPECT_EQ(s.windowWidth, 1280) << c.what;
    EXPECT_EQ(s.language, Language::polish) << c.what;
    std::vector<std::string> warnings;
    // Both readers append to the same warnings vector, so c.warnings counts bad key lines and bad
    // pad lines together.
    KeyBindings b = bindingsFrom(s.keyLines, warnings);
    PadBindings pad = padBindingsFrom(s.padLines, warnings);
    // Pad actions with an index below 2 form one place and the rest form the other. The check at
    // the end of the loop requires distinct buttons only inside a place, which is why back and
    // undo may share button 1.
    EXPECT_EQ(pad.buttons[int(PadAction::undo)], c.padUndo) << c.what;
    EXPECT_EQ(pad.buttons[int(PadAction::choose)], c.padChoose) << c.what;
    EXPECT_EQ(b.keys[int(Action::walkUp)], c.up) << c.what;
    EXPECT_EQ(b.keys[int(Action::undo)], c.undo) << c.what;
    EXPECT_EQ(warnings.size(), c.warnings) << c.what;
    // The invariant for every case: each action has a first key, and no nonzero key belongs to two
    // actions. An empty second slot (0) may repeat.
    for (int a = 0; a < actionCount; ++a) {
      EXPECT_NE(b.keys[a][0], 0) << c.what << ": " << actionSettingName(Action(a));
      for (int other = 0; other < a; ++other)
        for (int k : b.keys[a]) EXPECT_TRUE(k == 0 || (b.keys[other][0] != k && b.keys[other][1] != k)) << c.what;
    }
    // In play, each button does one thing; in the menus likewise.
    for (int a = 0; a < padActionCount; ++a)
      for (int other = 0; other < a; ++other)
        EXPECT_TRUE((a < 2) != (other < 2) || pad.buttons[a] != pad.buttons[other]) << c.what << ": " << a << ", " << other;
  }
}

// Default settings write no key lines. After the bindings are applied, the written text keeps only
// valid lines that differ from the defaults. "w, up" comes back as "W, Up" and "05" as "5". An
// unreadable pad menu, an unknown key hint, and undo lines that equal their defaults are all left
// out.
TEST_F(KeyBindingsTest, OnlyChosenKeysAreSavedAndReadBack) {
  settings = Settings{};
  useSettingsKeys();
  EXPECT_EQ(settingsFileText(settings).find("key "), std::string::npos);
  settings = parseSettings("key up = w, up\nkey hint = Bogus\nkey undo = Z, Backspace\npad hint = 05\npad menu = 77\n"
                           "pad undo = 1\n");
  useSettingsKeys();
  std::string text = settingsFileText(settings);
  EXPECT_NE(text.find("key up = W, Up\n"), std::string::npos) << text;
  EXPECT_NE(text.find("pad hint = 5\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("pad menu"), std::string::npos) << text;
  EXPECT_EQ(text.find("pad undo"), std::string::npos) << text;
  EXPECT_EQ(text.find("key hint"), std::string::npos) << text;
  EXPECT_EQ(text.find("undo"), std::string::npos) << text;
  settings = parseSettings(text);
  useSettingsKeys();
  EXPECT_EQ(keyBindings.keys[int(Action::walkUp)], (ActionKeys{ALLEGRO_KEY_W, ALLEGRO_KEY_UP}));
  EXPECT_EQ(padBindings.buttons[int(PadAction::hint)], 5);
  // TearDown resets padBindings but not settings, so the test puts settings back itself.
  settings = Settings{};
  padBindings = defaultPadBindings();
}

// The given text stands for the default keys. It is kept while Up is still first, with W added
// after it. Once restart's keys are replaced by Q, the label is the key's name alone.
TEST_F(KeyBindingsTest, KeyListsNameTheChosenKeys) {
  EXPECT_EQ(keysLabel(Action::walkUp, 4, "Arrows"), "Arrows");
  keyBindings.keys[int(Action::walkUp)] = {ALLEGRO_KEY_UP, ALLEGRO_KEY_W};
  EXPECT_EQ(keysLabel(Action::walkUp, 4, "Arrows"), "Arrows, W");
  keyBindings.keys[int(Action::restart)] = {ALLEGRO_KEY_Q, 0};
  EXPECT_EQ(keysLabel(Action::restart, 1, "Space, R"), "Q");
}

// heldArrows reads input.keyboardState through keyBindings. Once walk up is on W alone, holding Up
// no longer counts as up. arrowKeyOf returns the first key.
TEST_F(KeyBindingsTest, ThePlayerWalksAndMovesTheFocusByTheChosenKeys) {
  keyBindings.keys[int(Action::walkUp)] = {ALLEGRO_KEY_W, 0};
  I_SetKeyIn(input.keyboardState, ALLEGRO_KEY_W, true);
  EXPECT_TRUE(heldArrows().held[int(Dir::up)]);
  EXPECT_EQ(arrowKeyOf(Dir::up), ALLEGRO_KEY_W);
  input = InputSnapshot{};
  I_SetKeyIn(input.keyboardState, ALLEGRO_KEY_UP, true);
  EXPECT_FALSE(heldArrows().held[int(Dir::up)]);
}

// A key of the page's choosing takes the first place; one of another action
// swaps, so no action is ever left without a key.
TEST_F(KeyBindingsTest, ANewKeyTakesTheFirstPlaceOrSwapsWithItsAction) {
  // Same defaults as above. Each case applies one change to defaultKeyBindings and checks the two
  // actions it can touch.
  const Action up = Action::walkUp, undo = Action::undo;
  struct Case {
    const char* what;
    Action action;
    int key;
    ActionKeys up, undo;
  } cases[] = {
      {"a free key", up, ALLEGRO_KEY_W, {ALLEGRO_KEY_W, 0}, {ALLEGRO_KEY_Z, ALLEGRO_KEY_BACKSPACE}},
      {"the second key stays", undo, ALLEGRO_KEY_U, {ALLEGRO_KEY_UP, 0}, {ALLEGRO_KEY_U, ALLEGRO_KEY_BACKSPACE}},
      {"another's first key", up, ALLEGRO_KEY_Z, {ALLEGRO_KEY_Z, 0}, {ALLEGRO_KEY_UP, ALLEGRO_KEY_BACKSPACE}},
      {"another's second key", up, ALLEGRO_KEY_BACKSPACE, {ALLEGRO_KEY_BACKSPACE, 0}, {ALLEGRO_KEY_Z, ALLEGRO_KEY_UP}},
      {"its own second key", undo, ALLEGRO_KEY_BACKSPACE, {ALLEGRO_KEY_UP, 0}, {ALLEGRO_KEY_Z, ALLEGRO_KEY_BACKSPACE}},
  };
  // Example of a swap: binding Z to walk up gives up {Z, 0}. Undo then takes up's old first key,
  // Up, into Z's slot, giving {Up, Backspace}. Choosing a key an action already has as its second
  // leaves it unchanged.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KeyBindings b = withFirstKey(defaultKeyBindings(), c.action, c.key);
    EXPECT_EQ(b.keys[int(up)], c.up);
    EXPECT_EQ(b.keys[int(undo)], c.undo);
    // Every other action keeps its default keys, and no action is left without a first key.
    for (int a = 0; a < actionCount; ++a) {
      EXPECT_NE(b.keys[a][0], 0) << actionSettingName(Action(a)) << " has no key";
      if (a != int(up) && a != int(undo)) {
        EXPECT_EQ(b.keys[a], defaultKeyBindings().keys[a]);
      }
    }
  }
  // Enter, keypad Enter and 0 cannot be bound. Escape, F11 and keypad keys can.
  for (int key : {int(ALLEGRO_KEY_ENTER), int(ALLEGRO_KEY_PAD_ENTER), 0}) EXPECT_FALSE(bindable(key)) << key;
  for (int key : {ALLEGRO_KEY_W, ALLEGRO_KEY_F11, ALLEGRO_KEY_ESCAPE, ALLEGRO_KEY_PAD_0}) EXPECT_TRUE(bindable(key)) << key;
}

// A new button of one place's action swaps with that place's action that
// had it; the other place's actions may share it.
TEST_F(KeyBindingsTest, ANewPadButtonSwapsOnlyWithinItsPlace) {
  struct Case {
    const char* what;
    PadAction action;
    int button;
    int changed;  // the action that gave its button up, -1 for none
  } cases[] = {
      {"a free button", PadAction::hint, 9, -1},
      {"another of play's", PadAction::undo, 3, int(PadAction::restart)},
      {"another of the menus'", PadAction::back, 0, int(PadAction::choose)},
      {"one of the other place", PadAction::undo, 0, -1},
      {"its own", PadAction::menu, 7, -1},
  };
  // padActionOfButton returns the action in the same place that already holds the button. It
  // returns -1 when no action there holds it, or when the holder is the asking action itself.
  const PadBindings defaults = defaultPadBindings();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(padActionOfButton(defaults, c.action, c.button), c.changed);
    // The action takes the button, and the action that had it gets the old one. For example, undo
    // on 3 gives restart undo's old button 1.
    PadBindings b = withPadButton(defaults, c.action, c.button);
    EXPECT_EQ(b.buttons[int(c.action)], c.button);
    for (int a = 0; a < padActionCount; ++a) {
      if (a == int(c.action)) continue;
      int expected = a == c.changed ? defaults.buttons[int(c.action)] : defaults.buttons[a];
      EXPECT_EQ(b.buttons[a], expected) << padActionSettingName(PadAction(a));
      // After every change, no action still clashes with another in its place.
      EXPECT_LT(padActionOfButton(b, PadAction(a), b.buttons[a]), 0) << padActionSettingName(PadAction(a)) << " clashes";
    }
  }
}

// A save rewrites only the lines the game writes: comments, unknown lines
// and lines of another kind stay as the player left them.
TEST_F(KeyBindingsTest, SavedSettingsLeaveEveryOtherLineAsItWas) {
  // Only width and two key lines are set; every other setting keeps its default.
  Settings s;
  s.windowWidth = 1280;
  s.keyLines[int(Action::walkUp)] = "W";
  s.keyLines[int(Action::menu)] = "Tab, M";
  // rest is the other lines the game writes; they are appended after the lines already in the
  // file, with the key lines last.
  const std::string rest = "window height = 768\nfull screen = no\n", keys = "key up = W\nkey menu = Tab, M\n";
  struct Case {
    const char* what;
    std::string before, after;
  } cases[] = {
      {"no file", "", settingsFileText(s)},
      {"other lines", "# mine\r\nwindow width = 1024\npad up = 3\n",
       "# mine\nwindow width = 1280\npad up = 3\n" + rest + keys},
      {"in place, once", "key menu = Q\nlanguage = pl\n  key up=A\nkey up = B\n",
       "key menu = Tab, M\nkey up = W\nwindow width = 1280\n" + rest},
      {"back to the default", "key hint = X\nkey dance = Y\n# key hint = Z\n",
       "key dance = Y\n# key hint = Z\nwindow width = 1280\n" + rest + keys},
  };
  for (const Case& c : cases) EXPECT_EQ(settingsFileTextOver(c.before, s), c.after) << c.what;
  // The stale hint line and the width do not survive the round trip: reading the result gives
  // exactly s's key lines and width.
  Settings read = parseSettings(settingsFileTextOver("window width = 640\nkey hint = X\n", s));
  EXPECT_EQ(read.keyLines, s.keyLines);
  EXPECT_EQ(read.windowWidth, 1280);
}

}  // namespace
