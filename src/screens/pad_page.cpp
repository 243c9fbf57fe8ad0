/*
 * Lets the player rebind the pad buttons for each pad action, in the same layout as the keys page.
 * Each tick branches on wait_: browsing the rows, waiting for the new button, or waiting for the
 * answer to a swap question. A change is saved as soon as it is bound. action_, other_ and button_
 * carry the row being bound, the action that already holds the pressed button, and that button
 * across frames.
 */
#include <allegro5/allegro.h>

#include "data/settings.h"
#include "data/text_lines.h"
#include "data/text_table.h"
#include "draw/assets.h"
#include "draw/text_line.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "platform/trace.h"
#include "screens/action_keys.h"
#include "screens/binding_page.h"
#include "screens/controls.h"
#include "screens/screen_kit.h"
#include "screens/screens.h"

namespace {

// The row count, the first row's hover id, the defaults item's id and its y position.
constexpr BindingItems padItems{padActionCount, hoverPadRow0, hoverPadDefaults, padDefaultsY};

}  // namespace

int padItemAt(int x, int y) { return bindingItemAt(padItems, x, y); }

int padFocusStep(int item, FocusMove move) { return bindingFocusStep(padItems, item, move); }

// Names the current choose and back buttons, the same ones takeSwapAnswer accepts as yes and no.
std::string padSwapAnswers() {
  return formatTextLine(textLine(textPadAnswers),
                        {padBindings.buttons[int(PadAction::choose)], padBindings.buttons[int(PadAction::back)]});
}

namespace {

// The menus' two actions by their own names, the others in the card's words.
constexpr int padActionTextLine[padActionCount] = {textPadChoose, textPadBack, 122, 34, 120, 35, 36};

void drawPadPage(const BindingView& v, bool padConnected) {
  if (!I_Drawing()) return;
  al_draw_bitmap(assets.canvasB, 0, 0, 0);
  drawBindingPanel(helpPadName, textPadRule, 1);
  for (int a = 0; a < padActionCount; ++a)
    drawBindingRow(padItems, v, a, padActionTextLine[a], padButtonLabel(padBindings.buttons[a]));
  drawDefaultsItem(padItems, v, textPadDefaults);
  drawBindingStatus(v, textPadWaiting, textPadSwap, padSwapAnswers());
  // Shown below the defaults item for as long as I_PadCount reports no pad.
  if (!padConnected)
    drawTextLine(assets.fontRegular20, al_map_rgb(244, 44, 44), 512, padDefaultsY + 50, ALLEGRO_ALIGN_CENTRE, textPadNone);
}

// The first pad button down that no screen has used up, -1 for none.
int pressedButton() {
  // With several buttons down, the lowest index wins.
  for (int b = 0; b < padButtonCount; ++b)
    if (padButtonHeld(b)) return b;
  return -1;
}

class PadPage : public FrameState {
 public:
  FrameEnd tick(ScreenStack&) override {
    pollInput();
    input.hoverTarget = hoverNone;
    if (wait_ == BindingWait::newBinding)
      takeNewButton();
    else if (wait_ == BindingWait::swapAnswer)
      takeSwapAnswer();
    else if (browse())
      return leave();
    drawPadPage({input.hoverTarget, wait_, action_, other_}, I_PadCount() > 0);
    return FrameEnd::shownThenWait();
  }

 private:
  // True when the player leaves the page.
  bool browse() {
    // Escape or back leaves only while browsing; while waiting, Escape cancels instead.
    if (takeKey(ALLEGRO_KEY_ESCAPE) || takeBack()) return true;
    input.hoverTarget = padItemAt(input.prevMouseX, input.prevMouseY);
    focus_.update();
    if (focus_.shown()) input.hoverTarget = focus_.item();
    int chosen = focus_.chosen() ? focus_.item() : clicked(input.hoverTarget) ? input.hoverTarget : hoverNone;
    // The press that chose must not also be the new button, nor click again.
    if (chosen != hoverNone) takeHeldInput();
    if (chosen == hoverPadDefaults) {
      // Restoring the defaults asks no swap question and cancels no refusal state.
      padBindings = defaultPadBindings();
      savePadBindings();
      I_Trace("pad defaults");
    } else if (chosen != hoverNone && I_PadCount() == 0) {
      I_Trace("pad none connected");
    } else if (chosen != hoverNone) {
      action_ = chosen - hoverPadRow0;
      wait_ = BindingWait::newBinding;
      I_Trace("pad waiting %s", padActionSettingName(PadAction(action_)));
    }
    return false;
  }

  // Any button is the new one, the back button too (undo shares it by
  // default); only Escape cancels. The action's own button keeps it.
  void takeNewButton() {
    if (takeKey(ALLEGRO_KEY_ESCAPE)) return stopWaiting("cancelled");
    int button = pressedButton();
    if (button < 0) return;
    takePadButton(button);
    other_ = padActionOfButton(padBindings, PadAction(action_), button);
    if (other_ < 0) return bind(button);
    // The button is kept because the next press is the answer, not a new binding.
    button_ = button;
    wait_ = BindingWait::swapAnswer;
    I_Trace("pad asking %s", padActionSettingName(PadAction(other_)));
  }

  // As on the keys page, or the pad's own choose and back buttons.
  void takeSwapAnswer() {
    // Yes is tested before no, so if both are down, the swap is made.
    if (takeKey(ALLEGRO_KEY_Y) || takeKey(ALLEGRO_KEY_T) || takeKey(ALLEGRO_KEY_ENTER) ||
        takeKey(ALLEGRO_KEY_PAD_ENTER) || takePadButton(padBindings.buttons[int(PadAction::choose)]))
      return bind(button_);
    if (takeKey(ALLEGRO_KEY_N) || takeKey(ALLEGRO_KEY_ESCAPE) || takePadButton(padBindings.buttons[int(PadAction::back)]))
      stopWaiting("kept");
  }

  // The binding is saved before leaving the waiting state, and the trace reports the raw button
  // index.
  void bind(int button) {
    padBindings = withPadButton(padBindings, PadAction(action_), button);
    savePadBindings();
    wait_ = BindingWait::none;
    I_Trace("pad bound %s %d", padActionSettingName(PadAction(action_)), button);
  }

  void stopWaiting(const char* why) {
    wait_ = BindingWait::none;
    I_Trace("pad %s", why);
  }

  FrameEnd leave() {
    showLevelUnderPage();
    finish();
    return FrameEnd::none();
  }

  ScreenScope scope_;
  TraceScreen traced_{"pad"};
  KeyFocus focus_{hoverPadRow0, padFocusStep};
  BindingWait wait_ = BindingWait::none;
  // other_ is -1 while no other action holds the chosen button.
  int action_ = 0, other_ = -1, button_ = 0;
};

}  // namespace

std::unique_ptr<FrameState> padScreen() { return std::make_unique<PadPage>(); }
