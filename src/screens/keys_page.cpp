#include <allegro5/allegro.h>

#include "data/settings.h"
#include "data/text_table.h"
#include "draw/assets.h"
#include "draw/screen_surface.h"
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

constexpr BindingItems keysItems{actionCount, hoverKeyRow0, hoverKeysDefaults, keysDefaultsY};

}  // namespace

int keysItemAt(int x, int y) { return bindingItemAt(keysItems, x, y); }

int keysFocusStep(int item, FocusMove move) { return bindingFocusStep(keysItems, item, move); }

namespace {

// The card's words where they name the action alone; the walking ones apart.
constexpr int actionTextLine[actionCount] = {84, 85, 86, 87, 122, 34, 120, 35, 36, 37, 38};

// Drawn whole each frame over the darkened level the menu stands on; with
// the reason it refused the last key, if it did.
void drawKeysPage(const BindingView& v, bool refused) {
  if (!I_Drawing()) return;
  al_draw_bitmap(assets.canvasB, 0, 0, 0);
  drawBindingPanel(23, 88, 2);
  for (int a = 0; a < actionCount; ++a) drawBindingRow(keysItems, v, a, actionTextLine[a], keysText(keyBindings.keys[a]));
  drawDefaultsItem(keysItems, v, 90);
  drawBindingStatus(v, 91, 92, textLine(93));
  if (v.wait == BindingWait::none && refused)
    drawTextLine(assets.fontRegular20, al_map_rgb(244, 44, 44), 512, 620, ALLEGRO_ALIGN_CENTRE, 94);
}

// The first key down that no screen has used up, 0 for none.
int pressedKey() {
  for (int k = 1; k < ALLEGRO_KEY_MAX; ++k)
    if (keyHeld(k)) return k;
  return 0;
}

class KeysPage : public FrameState {
 public:
  FrameEnd tick(ScreenStack&) override {
    pollInput();
    input.hoverTarget = hoverNone;
    if (wait_ == BindingWait::newBinding)
      takeNewKey();
    else if (wait_ == BindingWait::swapAnswer)
      takeSwapAnswer();
    else if (browse())
      return leave();
    drawKeysPage({input.hoverTarget, wait_, action_, other_}, refused_);
    return FrameEnd::shownThenWait();
  }

 private:
  // True when the player leaves the page.
  bool browse() {
    if (takeKey(ALLEGRO_KEY_ESCAPE) || takeAction(Action::quit)) return true;
    input.hoverTarget = keysItemAt(input.prevMouseX, input.prevMouseY);
    focus_.update();
    if (focus_.shown()) input.hoverTarget = focus_.item();
    int chosen = focus_.chosen() ? focus_.item() : clicked(input.hoverTarget) ? input.hoverTarget : hoverNone;
    // The press that chose must not also be the new key, nor click again.
    if (chosen != hoverNone) takeHeldInput();
    if (chosen == hoverKeysDefaults) {
      keyBindings = defaultKeyBindings();
      saveKeyBindings();
      refused_ = false;
      I_Trace("keys defaults");
    } else if (chosen != hoverNone) {
      action_ = chosen - hoverKeyRow0;
      wait_ = BindingWait::newBinding;
      I_Trace("keys waiting %s", actionSettingName(Action(action_)));
    }
    return false;
  }

  void takeNewKey() {
    if (takeKey(ALLEGRO_KEY_ESCAPE)) return stopWaiting("cancelled");
    int key = pressedKey();
    if (!key) return;
    takeKey(key);
    refused_ = !bindable(key);
    if (refused_) return stopWaiting("refused");
    other_ = actionOfKey(keyBindings, key);
    if (other_ < 0 || other_ == action_) return bind(key);
    key_ = key;
    wait_ = BindingWait::swapAnswer;
    I_Trace("keys asking %s", actionSettingName(Action(other_)));
  }

  // Y for "yes", T for "tak", as the reset dialog takes them.
  void takeSwapAnswer() {
    if (takeKey(ALLEGRO_KEY_Y) || takeKey(ALLEGRO_KEY_T) || takeKey(ALLEGRO_KEY_ENTER) ||
        takeKey(ALLEGRO_KEY_PAD_ENTER))
      return bind(key_);
    if (takeKey(ALLEGRO_KEY_N) || takeKey(ALLEGRO_KEY_ESCAPE)) stopWaiting("kept");
  }

  void bind(int key) {
    keyBindings = withFirstKey(keyBindings, Action(action_), key);
    saveKeyBindings();
    wait_ = BindingWait::none;
    I_Trace("keys bound %s %s", actionSettingName(Action(action_)), keysText(keyBindings.keys[action_]).c_str());
  }

  void stopWaiting(const char* why) {
    wait_ = BindingWait::none;
    I_Trace("keys %s", why);
  }

  FrameEnd leave() {
    showLevelUnderPage();
    finish();
    return FrameEnd::none();
  }

  ScreenScope scope_;
  TraceScreen traced_{"keys"};
  KeyFocus focus_{hoverKeyRow0, keysFocusStep};
  BindingWait wait_ = BindingWait::none;
  int action_ = 0, other_ = -1, key_ = 0;
  bool refused_ = false;
};

}  // namespace

std::unique_ptr<FrameState> keysScreen() { return std::make_unique<KeysPage>(); }
