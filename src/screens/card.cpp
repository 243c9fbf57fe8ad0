/*
 * Shows the how-to-play card: a framed panel listing each action beside the keys bound to it,
 * drawn once when the card is made. Each tick, closing the window or a quit signal leaves with
 * play false; the full-screen action switches the display and keeps the card waiting; any other
 * held input is taken and leaves with play true. The caller reads the outcome through the bool it
 * handed in.
 */
#include <allegro5/allegro_primitives.h>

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

// The walk row stands for four actions from walkUp; every other row for one action.
const HowToPlayKey howToPlayKeys[howToPlayKeyCount] = {
    {24, 33, Action::walkUp, 4},    {25, 34, Action::restart, 1},    {119, 120, Action::hint, 1},
    {121, 122, Action::undo, 1},    {26, 35, Action::help, 1},       {27, 36, Action::menu, 1},
    {28, 37, Action::fullScreen, 1}, {29, 38, Action::quit, 1},
};

// Shows the row's own default words while those keys are all bound, otherwise the bound keys'
// names.
std::string howToPlayKeyLabel(const HowToPlayKey& row) { return keysLabel(row.first, row.actions, textLine(row.key)); }

namespace {

void drawCard() {
  drawSheetPatch(30, 585, 5, 5, cardLeft - 3, cardTop - 3, cardRight - cardLeft + 6, cardBottom - cardTop + 6);
  drawSheetPatch(290, 120, 5, 5, cardLeft, cardTop, cardRight - cardLeft, cardBottom - cardTop);
  drawSheetPatch(0, 585, 5, 5, cardLeft + 2, cardTop + 2, cardRight - cardLeft - 4, cardBottom - cardTop - 4);
  drawTextLine(assets.fontBold30, al_map_rgb(222, 222, 222), 512, cardTop + 14, ALLEGRO_ALIGN_CENTRE, 116);
  ALLEGRO_COLOR plain = al_map_rgb(222, 222, 222), key = al_map_rgb(222, 222, 22);
  drawTextLine(assets.fontRegular20, plain, 512, cardTop + 62, ALLEGRO_ALIGN_CENTRE, 117);
  drawTextLine(assets.fontRegular20, plain, 512, cardTop + 86, ALLEGRO_ALIGN_CENTRE, 118);
  // Rows go down from cardKeysTop, cardKeyRow apart, each key label cut to cardKeysRoom so it
  // cannot run into the action text.
  for (int i = 0; i < howToPlayKeyCount; ++i) {
    int y = cardKeysTop + cardKeyRow * i;
    drawText(assets.fontBold22, key, cardKeyX, y, 0, fitText(assets.fontBold22, howToPlayKeyLabel(howToPlayKeys[i]), cardKeysRoom));
    drawTextLine(assets.fontRegular20, plain, cardActionX, y + 2, 0, howToPlayKeys[i].action);
  }
  drawTextLine(assets.fontRegular20, al_map_rgb(150, 200, 200), 512, cardBottom - 36, ALLEGRO_ALIGN_CENTRE, 123);
}

class HowToPlayCard : public FrameState {
 public:
  HowToPlayCard(bool& play, std::function<void()> switchScreen) : play_(play), switchScreen_(std::move(switchScreen)) {
    if (I_Drawing()) drawCard();
  }

  FrameEnd tick(ScreenStack&) override {
    // Checked before polling, so a close leaves without taking any key.
    if (watch_.closeRequested() || I_QuitSignalled()) return leave(false);
    pollInput();
    // The card lists the full screen key: it does what it says, and the card stays over the
    // picture, which the switch keeps.
    if (switchScreen_ && takeAction(Action::fullScreen)) {
      switchScreen_();
      // The close watch is set on the display again before the card goes on waiting.
      watch_.watchDisplay();
      return FrameEnd::shownThenWait();
    }
    if (anyInputHeld()) {
      // The press only puts the card away: it must not also move or quit.
      takeHeldInput();
      return leave(true);
    }
    return FrameEnd::shownThenWait();
  }

 private:
  // play_ is written before finish: false on close or quit, true on a press.
  FrameEnd leave(bool play) {
    play_ = play;
    finish();
    return FrameEnd::none();
  }

  // Told before the screen's first frame: a harness waits for it or for play.
  TraceScreen traced_{"card"};
  ScreenScope scope_;
  CloseWatch watch_;
  bool& play_;
  std::function<void()> switchScreen_;
};

}  // namespace

// The bool is held by reference and written when the card leaves, so it must outlive the card.
std::unique_ptr<FrameState> howToPlayCard(bool& play, std::function<void()> switchScreen) {
  return std::make_unique<HowToPlayCard>(play, std::move(switchScreen));
}
