/*
 * Drives the keys page through scripted keyboard and mouse polls, then checks the global
 * keyBindings and the settings file in media. runKeysPage turns a list of timed presses into an
 * input script and runs keysScreen until it leaves. keyLinesOf pulls the key lines back out of the
 * saved file. The last test checks hit boxes and focus steps of the keys and pad pages without
 * running a screen.
 */
#include <gtest/gtest.h>

#include <allegro5/allegro.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "data/settings.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "play/arrow_keys.h"
#include "play/ticker.h"
#include "screens/action_keys.h"
#include "screens/controls.h"
#include "screens/screens.h"
#include "support/screen_driver.h"

namespace {

// TearDown resets the global keyBindings and settings after ScreenTest's own cleanup, since each
// case reads its own settings file into them.
class KeysPageTest : public ScreenTest {
 protected:
  void TearDown() override {
    ScreenTest::TearDown();
    keyBindings = defaultKeyBindings();
    settings = Settings{};
  }
};

// Each key held for two polls, from the poll given.
using Presses = std::vector<std::pair<int, int>>;

// The optional mouse callback runs first in each poll. Each key then goes down at its poll and up
// two polls later.
void runKeysPage(const Presses& presses, std::function<void(int poll)> mouse = {}) {
  scriptInput([presses, mouse](int poll) {
    if (mouse) mouse(poll);
    for (auto [at, key] : presses) {
      if (poll == at) I_SetKey(key, true);
      if (poll == at + 2) I_SetKey(key, false);
    }
    // Out of a page the presses left waiting, so that a fault fails rather than hangs.
    if (poll == 200 || poll == 210) I_SetKey(ALLEGRO_KEY_ESCAPE, true);
    // Each safety Escape is released before the next one, so the one at 210 is a fresh press.
    if (poll == 202 || poll == 212) I_SetKey(ALLEGRO_KEY_ESCAPE, false);
  });
  runScreen(keysScreen());
}

// The key lines of the settings file, in its order.
std::vector<std::string> keyLinesOf(const std::string& text) {
  // Only lines that start exactly with "key " count. A last line with no newline after it is not
  // read.
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    if (text.compare(start, 4, "key ") == 0) lines.push_back(text.substr(start, end - start));
  return lines;
}

// These lines open every file written in these tests and must still open it after the page saves
// (checked below), including the comment and the pad line.
const std::string otherLines = "# my keys\nwindow width = 1280\nlanguage = en\npad jump = 4\n";

// The first Down shows the focus on "walk up", the next one moves it; Enter
// chooses; the key after it is the new one; Escape at the end leaves.
TEST_F(KeysPageTest, ChosenKeysSwapsCancelsAndDefaultsAreSavedAtOnce) {
  // Defaults that the cases where nothing is saved expect to find again.
  const ActionKeys up = {ALLEGRO_KEY_UP, 0}, undo = {ALLEGRO_KEY_Z, ALLEGRO_KEY_BACKSPACE};
  // By poll 10 these presses leave the page waiting for walk up's new key.
  const Presses chooseUp = {{2, ALLEGRO_KEY_DOWN}, {6, ALLEGRO_KEY_ENTER}};
  struct Case {
    const char* what;
    std::string keyLinesBefore;
    Presses presses;  // after choosing walk up, unless they start before poll 10
    ActionKeys up, undo;
    // saved lists the file's key lines after the page, and is empty when the bindings ended on
    // their defaults.
    std::vector<std::string> saved;
  } cases[] = {
      {"a free key", "", {{10, ALLEGRO_KEY_W}}, {ALLEGRO_KEY_W, 0}, undo, {"key up = W"}},
      {"another's key, swapped by Y", "", {{10, ALLEGRO_KEY_Z}, {14, ALLEGRO_KEY_Y}}, {ALLEGRO_KEY_Z, 0},
       {ALLEGRO_KEY_UP, ALLEGRO_KEY_BACKSPACE}, {"key up = Z", "key undo = Up, Backspace"}},
      {"another's key, swapped by Enter", "", {{10, ALLEGRO_KEY_BACKSPACE}, {14, ALLEGRO_KEY_ENTER}},
       {ALLEGRO_KEY_BACKSPACE, 0}, {ALLEGRO_KEY_Z, ALLEGRO_KEY_UP}, {"key up = Backspace", "key undo = Z, Up"}},
      {"another's key, kept by N", "", {{10, ALLEGRO_KEY_Z}, {14, ALLEGRO_KEY_N}}, up, undo, {}},
      {"another's key, kept by Escape", "", {{10, ALLEGRO_KEY_Z}, {14, ALLEGRO_KEY_ESCAPE}}, up, undo, {}},
      {"Escape cancels the wait", "key up = W\n", {{10, ALLEGRO_KEY_ESCAPE}, {14, ALLEGRO_KEY_X}},
       {ALLEGRO_KEY_W, 0}, undo, {"key up = W"}},
      {"Enter is refused", "", {{10, ALLEGRO_KEY_ENTER}, {14, ALLEGRO_KEY_X}}, up, undo, {}},
      // The focus moves up by W, walk up's own key.
      {"back to the defaults", "key up = W\nkey undo = U, Tab\n",
       {{2, ALLEGRO_KEY_W}, {6, ALLEGRO_KEY_W}, {10, ALLEGRO_KEY_ENTER}}, up, undo, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    media.write("settings.txt", otherLines + c.keyLinesBefore);
    readSettings();
    useSettingsKeys();
    resetInput();
    // A case whose first press comes before poll 10 does its own navigation; every other case gets
    // chooseUp in front.
    Presses presses = c.presses.front().first < 10 ? Presses{} : chooseUp;
    presses.insert(presses.end(), c.presses.begin(), c.presses.end());
    // Escape four polls after the last press leaves the page. For "a free key", the presses at 2,
    // 6 and 10 are followed by Escape at 14.
    presses.push_back({presses.back().first + 4, ALLEGRO_KEY_ESCAPE});
    runKeysPage(presses);
    // Leaving exactly on that poll shows that no earlier press closed the page and that the safety
    // Escapes were never needed.
    EXPECT_EQ(pollsSoFar(), presses.back().first) << "left on the last Escape";
    EXPECT_EQ(keyBindings.keys[int(Action::walkUp)], c.up);
    EXPECT_EQ(keyBindings.keys[int(Action::undo)], c.undo);
    std::string file = media.read("settings.txt");
    // The file is read straight after the page closes, with no separate save step, so any change
    // must already be written.
    EXPECT_EQ(keyLinesOf(file), c.saved);
    EXPECT_EQ(file.substr(0, otherLines.size()), otherLines) << "the other lines as they were";
  }
}

// What the page saved is what the next start plays with: W walks up.
TEST_F(KeysPageTest, AKeyBoundByAClickWalksAfterTheNextStart) {
  media.write("settings.txt", otherLines);
  readSettings();
  useSettingsKeys();
  // The middle of walk up's row, 10 pixels into its box.
  int x = (keysRowLeft + keysRowRight) / 2, y = keysRowY(int(Action::walkUp)) + 10;
  ASSERT_EQ(keysItemAt(x, y), hoverKeyRow0 + int(Action::walkUp));
  // The button goes down at poll 2 and up at 4, choosing the row. W at 8 becomes the new key, and
  // Escape at 14 leaves.
  pointerBeforeNextPoll(x, y, 0);
  runKeysPage({{8, ALLEGRO_KEY_W}, {14, ALLEGRO_KEY_ESCAPE}}, [](int poll) {
    if (poll == 2) platform.mouse.buttons = 1;
    if (poll == 4) platform.mouse.buttons = 0;
  });
  EXPECT_EQ(pollsSoFar(), 14);
  resetInput();

  // Bindings go back to the defaults before the file is read again, so W working proves it came
  // from the saved settings.
  keyBindings = defaultKeyBindings();
  readSettings();
  useSettingsKeys();
  EXPECT_EQ(settings.windowWidth, 1280);
  I_SetKeyIn(input.keyboardState, ALLEGRO_KEY_W, true);
  EXPECT_TRUE(heldArrows().held[int(Dir::up)]);
  input = InputSnapshot{};
  I_SetKeyIn(input.keyboardState, ALLEGRO_KEY_UP, true);
  EXPECT_FALSE(heldArrows().held[int(Dir::up)]) << "W took Up's place as the first key";
}

// A row answers from one pixel above keysRowY to 26 below it, inclusive, and from keysRowLeft to
// keysRowRight inclusive. Focus steps wrap: up from the first row reaches the defaults item, and
// down from the defaults item returns to row 0.
TEST(KeysPageItems, RowsAndTheDefaultsItemAnswerInsideTheirBoxes) {
  struct Case {
    int x, y, expected;
  } cases[] = {
      {keysRowLeft, keysRowY(0) - 1, hoverKeyRow0},
      {keysRowRight, keysRowY(0) + 26, hoverKeyRow0},
      {keysRowLeft - 1, keysRowY(0) + 5, hoverNone},
      {keysRowRight + 1, keysRowY(0) + 5, hoverNone},
      {500, keysRowY(0) - 2, hoverNone},
      {500, keysRowY(10) + 10, hoverKeyRow0 + 10},
      {500, keysRowY(10) + 27, hoverNone},
      {500, keysDefaultsY + 10, hoverKeysDefaults},
  };
  // The pad page answers in rows 0 to 6 only; row 7's box gives hoverNone.
  for (const Case& c : cases) EXPECT_EQ(keysItemAt(c.x, c.y), c.expected) << c.x << "," << c.y;
  EXPECT_EQ(keysFocusStep(hoverKeyRow0, FocusMove::up), hoverKeysDefaults);
  EXPECT_EQ(keysFocusStep(hoverKeysDefaults, FocusMove::down), hoverKeyRow0);
  EXPECT_EQ(keysFocusStep(hoverKeyRow0 + 3, FocusMove::next), hoverKeyRow0 + 4);
  // The pad page's rows stand where the keys' do, its defaults item below its last.
  Case pad[] = {
      {500, keysRowY(0) + 10, hoverPadRow0},
      {500, keysRowY(6) + 26, hoverPadRow0 + 6},
      {500, keysRowY(7) + 10, hoverNone},
      {keysRowLeft, padDefaultsY + 10, hoverPadDefaults},
      {keysRowLeft - 1, padDefaultsY + 10, hoverNone},
  };
  for (const Case& c : pad) EXPECT_EQ(padItemAt(c.x, c.y), c.expected) << c.x << "," << c.y;
  EXPECT_EQ(padFocusStep(hoverPadRow0, FocusMove::up), hoverPadDefaults);
  EXPECT_EQ(padFocusStep(hoverPadDefaults, FocusMove::next), hoverPadRow0);
}

}  // namespace
