/*
 * Runs the pad settings page with scripted keys and pad buttons and checks which buttons end up
 * bound to undo and restart. It also checks which pad lines are saved to settings.txt and that
 * those lines read back the same. Each case writes a settings file, reads it, runs the page
 * through runPadPage, then compares the live bindings and the pad lines after the fixed lines the
 * file began with.
 */
#include <gtest/gtest.h>

#include <allegro5/allegro.h>

#include <string>
#include <vector>

#include "data/settings.h"
#include "platform/input.h"
#include "platform/pad.h"
#include "platform/platform.h"
#include "play/ticker.h"
#include "screens/action_keys.h"
#include "screens/controls.h"
#include "screens/screens.h"
#include "support/screen_driver.h"

namespace {

class PadPageTest : public ScreenTest {
 protected:
  // Bindings and settings are globals, so they go back to defaults after the test.
  void TearDown() override {
    ScreenTest::TearDown();
    keyBindings = defaultKeyBindings();
    padBindings = defaultPadBindings();
    settings = Settings{};
  }
};

// A key (key > 0) or a pad button (-1 - button) held for two polls.
struct Press {
  int poll, what;
};
// Worked: button 0 becomes -1 and button 5 becomes -6; hold turns them back with the same formula.
constexpr int padButton(int b) { return -1 - b; }

PadEvent buttonEvent(int button, bool down) {
  PadEvent e;
  e.kind = down ? PadEventKind::buttonDown : PadEventKind::buttonUp;
  e.button = button;
  return e;
}

// Keys go to the key state; any other value becomes its button number and is queued as a pad
// event.
void hold(int what, bool down) {
  if (what > 0)
    I_SetKey(what, down);
  else
    platform.padEvents.push_back(buttonEvent(-1 - what, down));
}

// The script runs at each input poll; each press goes down at its poll and up two polls later.
void runPadPage(const std::vector<Press>& presses) {
  scriptInput([presses](int poll) {
    for (const Press& p : presses) {
      if (poll == p.poll) hold(p.what, true);
      if (poll == p.poll + 2) hold(p.what, false);
    }
    // Out of a page the presses left waiting, so that a fault fails rather than hangs.
    if (poll == 200 || poll == 210) I_SetKey(ALLEGRO_KEY_ESCAPE, true);
    if (poll == 202 || poll == 212) I_SetKey(ALLEGRO_KEY_ESCAPE, false);
  });
  runScreen(padScreen());
}

// Collects whole lines starting with "pad "; a last line with no newline is not collected.
std::vector<std::string> padLinesOf(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    if (text.compare(start, 4, "pad ") == 0) lines.push_back(text.substr(start, end - start));
  return lines;
}

// Lines the page must keep as they are; they bind W to walking up and carry a pad line for an
// action the test never touches.
const std::string otherLines = "# my pad\nkey up = W\nlanguage = en\npad dance = 4\n";

// Down shows the focus on "choose", two more lead to "undo", Enter waits
// for its button; the press after it is the new one.
TEST_F(PadPageTest, AButtonPressedBindsSwapsCancelsAndDefaultsAreSavedAndReadBack) {
  // Three downs then Enter put the focus on undo's row and start the wait for a button at poll 14.
  const std::vector<Press> chooseUndo = {
      {2, ALLEGRO_KEY_DOWN}, {6, ALLEGRO_KEY_DOWN}, {10, ALLEGRO_KEY_DOWN}, {14, ALLEGRO_KEY_ENTER}};
  struct Case {
    const char* what;
    std::string padLinesBefore;
    std::vector<Press> presses;  // after choosing undo, unless they start before poll 18
    int undo, restart;
    std::vector<std::string> saved;
    int pads = 1;
    int leaveBy = ALLEGRO_KEY_ESCAPE;
  } cases[] = {
      {"a free button", "", {{18, padButton(5)}}, 5, 3, {"pad undo = 5"}},
      {"a button of the menus is free in play", "", {{18, padButton(0)}}, 0, 3, {"pad undo = 0"}},
      {"restart's button, swapped by Enter", "", {{18, padButton(3)}, {22, ALLEGRO_KEY_ENTER}}, 3, 1,
       {"pad undo = 3", "pad restart = 1"}},
      {"restart's button, swapped by the choose button", "", {{18, padButton(3)}, {22, padButton(0)}}, 3, 1,
       {"pad undo = 3", "pad restart = 1"}},
      {"restart's button, kept by the back button", "", {{18, padButton(3)}, {22, padButton(1)}}, 1, 3, {}},
      {"restart's button, kept by Escape", "", {{18, padButton(3)}, {22, ALLEGRO_KEY_ESCAPE}}, 1, 3, {}},
      // The question's answers follow the menus' buttons as bound, as its line names them.
      {"restart's button, swapped by a choose button of the player's", "pad choose = 5\n",
       {{18, padButton(3)}, {22, padButton(0)}, {26, padButton(5)}}, 3, 1,
       {"pad choose = 5", "pad undo = 3", "pad restart = 1"}},
      {"restart's button, kept by a back button of the player's", "pad back = 6\n",
       {{18, padButton(3)}, {22, padButton(1)}, {26, padButton(6)}}, 1, 3, {"pad back = 6"}},
      {"Escape cancels the wait", "pad undo = 5\n", {{18, ALLEGRO_KEY_ESCAPE}, {22, padButton(4)}}, 5, 3,
       {"pad undo = 5"}},
      {"its own button keeps it", "pad undo = 5\n", {{18, padButton(5)}}, 5, 3, {"pad undo = 5"}},
      // The focus moves up to the defaults item first, by W, walk up's key in these settings.
      {"back to the defaults", "pad undo = 5\npad restart = 9\n", {{2, ALLEGRO_KEY_W}, {6, ALLEGRO_KEY_W}, {10, ALLEGRO_KEY_ENTER}},
       1, 3, {}},
      {"no pad: the rows wait for nothing", "pad restart = 9\n", {{18, padButton(5)}}, 1, 9, {"pad restart = 9"}, 0},
      {"no pad: the defaults still come back", "pad restart = 9\n",
       {{2, ALLEGRO_KEY_W}, {6, ALLEGRO_KEY_W}, {10, ALLEGRO_KEY_ENTER}}, 1, 3, {}, 0},
      {"left by the back button", "", {{18, padButton(4)}}, 4, 3, {"pad undo = 4"}, 1, padButton(1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    media.write("settings.txt", otherLines + c.padLinesBefore);
    readSettings();
    useSettingsKeys();
    resetInput();
    platform.injectedPads = c.pads;
    // Cases whose first press comes before poll 18 move the focus themselves, so the walk to undo
    // is left out.
    std::vector<Press> presses = c.presses.front().poll < 18 ? std::vector<Press>{} : chooseUndo;
    presses.insert(presses.end(), c.presses.begin(), c.presses.end());
    // The page is left four polls after the last press, by Escape or by the case's own leaving
    // key.
    presses.push_back({presses.back().poll + 4, c.leaveBy});
    runPadPage(presses);
    // Equal polls show the page closed on that last press, not on the fail-safe Escape at poll
    // 200.
    EXPECT_EQ(pollsSoFar(), presses.back().poll) << "left on the last press";
    EXPECT_EQ(padBindings.buttons[int(PadAction::undo)], c.undo);
    EXPECT_EQ(padBindings.buttons[int(PadAction::restart)], c.restart);
    std::string file = media.read("settings.txt");
    // Undo at 1 and restart at 3, their values after "back to the defaults", never appear in an
    // expected list.
    EXPECT_EQ(padLinesOf(file.substr(otherLines.size())), c.saved) << file;
    EXPECT_EQ(file.substr(0, otherLines.size()), otherLines) << "the other lines as they were";

    const PadBindings bound = padBindings;
    // Bindings go to defaults before the second read, so only what was saved can bring the bound
    // buttons back.
    padBindings = defaultPadBindings();
    readSettings();
    useSettingsKeys();
    EXPECT_EQ(padBindings.buttons, bound.buttons) << "read back as saved";
    EXPECT_EQ(keyBindings.keys[int(Action::walkUp)], (ActionKeys{ALLEGRO_KEY_W, 0}));
  }
}

}  // namespace
