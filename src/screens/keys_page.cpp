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
#include "screens/controls.h"
#include "screens/screen_kit.h"
#include "screens/screens.h"

int keysItemAt(int x, int y) {
  if (x < keysRowLeft || x > keysRowRight) return hoverNone;
  for (int a = 0; a < actionCount; ++a)
    if (y > keysRowY(a) - 2 && y <= keysRowY(a) + 26) return hoverKeyRow0 + a;
  if (y > keysDefaultsY - 2 && y <= keysDefaultsY + 26) return hoverKeysDefaults;
  return hoverNone;
}

int keysFocusStep(int item, FocusMove move) {
  constexpr int items = actionCount + 1;  // the rows, then the defaults item
  int k = item - hoverKeyRow0;
  bool back = move == FocusMove::previous || move == FocusMove::up || move == FocusMove::left;
  return hoverKeyRow0 + (k + (back ? items - 1 : 1)) % items;
}

namespace {

// The card's words where they name the action alone; the walking ones apart.
constexpr int actionTextLine[actionCount] = {84, 85, 86, 87, 122, 34, 120, 35, 36, 37, 38};

enum class KeysWait { none, newKey, swapAnswer };

struct KeysView {
  int hovered;
  KeysWait wait;
  int action, other;  // the row being bound, and the one whose key it asks for
  bool refused;
};

void drawPanel() {
  drawSheetPatch(0, 590, 3, 3, 109, 47, 806, 686);
  drawSheetPatch(290, 120, 5, 5, 112, 50, 800, 680);
  drawSheetPatch(0, 585, 5, 5, 114, 52, 796, 676);
  drawTextLine(assets.fontBold30, al_map_rgb(222, 222, 222), 512, 66, ALLEGRO_ALIGN_CENTRE, 23);
  drawTextLine(assets.fontRegular20, al_map_rgb(150, 200, 200), 512, 108, ALLEGRO_ALIGN_CENTRE, 88);
  drawTextLine(assets.fontRegular20, al_map_rgb(150, 200, 200), 512, 130, ALLEGRO_ALIGN_CENTRE, 89);
}

ALLEGRO_COLOR keysColour(const KeysView& v, int a) {
  if (v.wait == KeysWait::swapAnswer && a == v.other) return al_map_rgb(244, 44, 44);
  if (v.wait != KeysWait::none && a == v.action) return al_map_rgb(100, 222, 222);
  return al_map_rgb(222, 222, 22);
}

void drawRows(const KeysView& v) {
  for (int a = 0; a < actionCount; ++a) {
    int y = keysRowY(a);
    bool marked = v.hovered == hoverKeyRow0 + a || (v.wait != KeysWait::none && a == v.action);
    if (marked) drawSheetPatch(20, 585, 5, 5, keysRowLeft, y - 2, keysRowRight - keysRowLeft, 28);
    drawTextLine(assets.fontRegular20, al_map_rgb(200, 200, 200), keysNameX, y + 2, 0, actionTextLine[a]);
    drawText(assets.fontBold22, keysColour(v, a), keysKeyX, y, 0, keysText(keyBindings.keys[a]));
  }
  bool onDefaults = v.hovered == hoverKeysDefaults;
  if (onDefaults) drawSheetPatch(20, 585, 5, 5, keysRowLeft, keysDefaultsY - 2, keysRowRight - keysRowLeft, 28);
  drawTextLine(assets.fontBold22, onDefaults ? al_map_rgb(160, 220, 244) : al_map_rgb(100, 170, 200), 512,
               keysDefaultsY, ALLEGRO_ALIGN_CENTRE, 90);
}

// What the page waits for, or why it refused the last key.
void drawStatus(const KeysView& v) {
  ALLEGRO_COLOR asks = al_map_rgb(222, 222, 222);
  if (v.wait == KeysWait::newKey) drawTextLine(assets.fontRegular20, asks, 512, 620, ALLEGRO_ALIGN_CENTRE, 91);
  if (v.wait == KeysWait::swapAnswer) {
    drawTextLine(assets.fontRegular20, asks, 512, 608, ALLEGRO_ALIGN_CENTRE, 92);
    drawTextLine(assets.fontRegular20, asks, 512, 632, ALLEGRO_ALIGN_CENTRE, 93);
  }
  if (v.wait == KeysWait::none && v.refused)
    drawTextLine(assets.fontRegular20, al_map_rgb(244, 44, 44), 512, 620, ALLEGRO_ALIGN_CENTRE, 94);
  drawTextLine(assets.fontRegular20, al_map_rgb(180, 180, 180), 512, 672, ALLEGRO_ALIGN_CENTRE, 95);
}

// Drawn whole each frame over the darkened level the menu stands on.
void drawKeysPage(const KeysView& v) {
  if (!I_Drawing()) return;
  al_draw_bitmap(assets.canvasB, 0, 0, 0);
  drawPanel();
  drawRows(v);
  drawStatus(v);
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
    if (wait_ == KeysWait::newKey)
      takeNewKey();
    else if (wait_ == KeysWait::swapAnswer)
      takeSwapAnswer();
    else if (browse())
      return leave();
    drawKeysPage({input.hoverTarget, wait_, action_, other_, refused_});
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
      wait_ = KeysWait::newKey;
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
    wait_ = KeysWait::swapAnswer;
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
    wait_ = KeysWait::none;
    I_Trace("keys bound %s %s", actionSettingName(Action(action_)), keysText(keyBindings.keys[action_]).c_str());
  }

  void stopWaiting(const char* why) {
    wait_ = KeysWait::none;
    I_Trace("keys %s", why);
  }

  // The menu goes on over the darkened level, as it stood before the page.
  FrameEnd leave() {
    drawThisFrame();
    if (I_Drawing()) al_draw_bitmap(assets.canvasB, 0, 0, 0);
    finish();
    return FrameEnd::none();
  }

  ScreenScope scope_;
  TraceScreen traced_{"keys"};
  KeyFocus focus_{hoverKeyRow0, keysFocusStep};
  KeysWait wait_ = KeysWait::none;
  int action_ = 0, other_ = -1, key_ = 0;
  bool refused_ = false;
};

}  // namespace

std::unique_ptr<FrameState> keysScreen() { return std::make_unique<KeysPage>(); }
