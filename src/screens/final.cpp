#include <allegro5/allegro_primitives.h>

#include <memory>
#include <optional>

#include "data/progress.h"
#include "data/step_bests.h"
#include "data/text_table.h"
#include "draw/assets.h"
#include "draw/draw.h"
#include "draw/screen_surface.h"
#include "draw/sound_bank.h"
#include "draw/text_line.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "platform/trace.h"
#include "screens/action_keys.h"
#include "screens/controls.h"
#include "screens/saving.h"
#include "screens/screen_kit.h"
#include "screens/screens.h"

FinalSequence finalSequenceFor(int totalStars, int currentLevel, int levelCount) {
  if (totalStars == levelCount) return FinalSequence::allStars;
  if (totalStars < levelCount && currentLevel > levelCount) return FinalSequence::plain;
  return FinalSequence::waitOnly;
}

namespace {

constexpr int allMugs = 210;  // 20 levels of 3 and 30 of 5

ALLEGRO_COLOR yellow() { return al_map_rgb(222, 222, 22); }
ALLEGRO_COLOR green() { return al_map_rgb(20, 200, 20); }
ALLEGRO_COLOR grey() { return al_map_rgb(188, 188, 188); }

// The panel darkens in over the transition's last picture, kept in canvasA:
// each frame lays its darkening there once (laid counts them), rather than
// every darkening so far again on the screen, which on a machine that draws
// in software cost a tenth of a second a frame. A frame drawn after frames
// not drawn lays theirs too, so it misses nothing.
void darkenPanel(int panelFrame, int& laid) {
  al_set_target_bitmap(assets.canvasA);
  while (laid < panelFrame) {
    int i = ++laid;
    drawTintedSheetPatch(al_map_rgba(0, 0, 0, i), 0, 0, 5, 5, 184, 350, 656, 328);
    al_draw_rectangle(194, 360, 830, 668, al_map_rgba(0, 2 * i, 0, i), 3);
  }
}

// Each text comes in at its step and stays.
void drawSummaryPicture(int panelFrame, int& laid, int textStep, int totalMugs, int totalStars) {
  if (!I_Drawing()) return;
  darkenPanel(panelFrame, laid);
  targetScreen();
  al_draw_bitmap(assets.canvasA, 0, 0, 0);
  if (textStep >= 5) drawTextLine(assets.fontBold40, grey(), 512, 380, ALLEGRO_ALIGN_CENTRE, 81);
  if (textStep >= 30 && totalMugs == allMugs) drawTextLine(assets.fontBold22, green(), 512, 460, ALLEGRO_ALIGN_CENTRE, 72);
  if (textStep >= 30 && totalMugs != allMugs)
    drawTextLine(assets.fontBold22, yellow(), 512, 460, ALLEGRO_ALIGN_CENTRE, 73, {totalMugs, allMugs - totalMugs});
  if (textStep >= 50)
    drawTextLine(assets.fontBold22, yellow(), 512, 500, ALLEGRO_ALIGN_CENTRE, 75, {game.levelCount - totalStars});
  if (textStep >= 70) drawTextLine(assets.fontBold30, green(), 512, 540, ALLEGRO_ALIGN_CENTRE, 82);
  if (textStep >= 100) drawTextLine(assets.fontBold22, grey(), 540, 620, ALLEGRO_ALIGN_CENTRE, 30);
}

constexpr int panelFrames = 19, textSteps = 105;

// The last picture stays for the final wait, which shows no frames: the
// last step is always drawn.
class PlainEnding : public FrameState {
 public:
  PlainEnding(int totalMugs, int totalStars) : totalMugs_(totalMugs), totalStars_(totalStars) {}

  void enter(ScreenStack& stack) override { stack.push(screenTransition(stack.scene())); }

  FrameEnd tick(ScreenStack&) override {
    if (frame_ == 0) {
      targetScreen();
      if (drawingAtAll()) copyPicture(al_get_target_bitmap(), assets.canvasA);
    }
    int i = frame_++;
    bool held = holdDrawingIf(frame_ == panelFrames + textSteps);
    bool panel = i < panelFrames;
    drawSummaryPicture(panel ? i : panelFrames - 1, laid_, panel ? -1 : i - panelFrames, totalMugs_, totalStars_);
    if (held) finish();
    return FrameEnd::shownThenRest(panel ? 0.03 : 0.1, held);
  }

 private:
  int totalMugs_, totalStars_;
  int frame_ = 0;
  int laid_ = -1;
};

// The picture builds up over what was shown before, which fades under it.
void drawAllStarsFrame(FadeOver& fade, int step, int totalMugs) {
  fade.drawFrame(al_map_rgba(30, 30, 30, 29));
  if (!I_Drawing()) return;
  if (step > 20) drawTextLine(assets.fontBold40, yellow(), 520, 500, ALLEGRO_ALIGN_CENTRE, 71);
  if (step > 40 && totalMugs == allMugs) drawTextLine(assets.fontBold30, green(), 520, 560, ALLEGRO_ALIGN_CENTRE, 72);
  if (step > 60) drawTextLine(assets.fontBold30, green(), 520, 600, ALLEGRO_ALIGN_CENTRE, 74);
  if (step > 100) {
    int c = (60 + 25 * step) % 256;
    drawTextLine(assets.fontBold30, al_map_rgb(c, c, c), 540, 660, ALLEGRO_ALIGN_CENTRE, 30);
  }
}

constexpr int allStarsSteps = 105;

class AllStarsEnding : public FrameState {
 public:
  explicit AllStarsEnding(int totalMugs) : totalMugs_(totalMugs) {}

  FrameEnd tick(ScreenStack&) override {
    if (!fade_) start();
    // The track is never stopped: it plays on over the menu and the level.
    if (step_ == 21) playSound(sfxMusic, 0.8f, 0, 1.0f);
    if (step_ == allStarsSteps) return freshStart();
    int step = step_++;
    bool held = holdDrawingIf(step_ == allStarsSteps);
    drawAllStarsFrame(*fade_, step, totalMugs_);
    return FrameEnd::shownThenRest(0.1, held);
  }

 private:
  void start() {
    drawThisFrame();
    if (I_Drawing()) {
      al_set_target_bitmap(assets.canvasA);
      al_clear_to_color(al_map_rgb(45, 45, 45));
      al_draw_bitmap(assets.imagePijak, 100, 100, 0);
      targetScreen();
    }
    fade_ = std::make_unique<FadeOver>(assets.canvasA);
  }

  // A fresh start in which every level stays open.
  FrameEnd freshStart() {
    resetProgress();
    resetStepBests();
    game.levelLoaded = false;
    finish();
    return FrameEnd::none();
  }

  int totalMugs_;
  int step_ = 0;
  std::unique_ptr<FadeOver> fade_;
};

// After its ending, the last picture stays until Escape, Enter or the close
// button; the frames of the wait show nothing.
class FinalScreen : public FrameState {
 public:
  void enter(ScreenStack& stack) override {
    int totalMugs = mugTotal(), totalStars = starTotal();
    FinalSequence sequence = finalSequenceFor(totalStars, game.currentLevel, game.levelCount);
    // Settled before the pictures are made, so the top bar behind the summary
    // names the last level rather than one past it; and an unlocked level of
    // 51 is never left to be saved.
    if (sequence != FinalSequence::waitOnly || game.currentLevel > game.levelCount) {
      game.currentLevel = game.levelCount;
      game.unlockedLevel = game.levelCount;
      game.campaignLevel = game.levelCount;
    }
    saveFirst_ = sequence == FinalSequence::allStars;
    if (sequence == FinalSequence::allStars) stack.push(std::make_unique<AllStarsEnding>(totalMugs));
    if (sequence == FinalSequence::plain) stack.push(std::make_unique<PlainEnding>(totalMugs, totalStars));
  }

  FrameEnd tick(ScreenStack&) override {
    if (!watch_) {
      if (saveFirst_) saveProgress();
      watch_.emplace();
    }
    if (takeBack()) return leave();
    pollInput();
    if (watch_->closeRequested() || enterHeld()) return leave();
    return FrameEnd::restOnly(0.1);
  }

 private:
  FrameEnd leave() {
    finish();
    return FrameEnd::none();
  }

  ScreenScope scope_;
  TraceScreen traced_{"final"};
  bool saveFirst_ = false;
  std::optional<CloseWatch> watch_;
};

}  // namespace

std::unique_ptr<FrameState> finalScreen() { return std::make_unique<FinalScreen>(); }
