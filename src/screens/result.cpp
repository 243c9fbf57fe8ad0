/*
 * Shows the result of a finished level and animates it frame by frame from a ResultRun.
 * startResultScreen or startOwnResultScreen fill the run from the level's figures and prepare the
 * sprite pictures. composeResultPanel draws the still panel into canvasB once. Each resultFrame
 * then advances the run's counters through advanceResult and redraws the whole picture with
 * drawResultPicture. ResultScreen drives this and, on leaving, records progress and picks the next
 * level for campaign levels, then pushes a darkening or a PictureHold.
 */
#include "screens/result.h"

#include <allegro5/allegro_primitives.h>
#include <algorithm>
#include <optional>
#include <string>

#include "board/board.h"
#include "data/progress.h"
#include "data/solutions.h"
#include "data/step_bests.h"
#include "data/text_lines.h"
#include "data/text_table.h"
#include "draw/assets.h"
#include "draw/draw.h"
#include "draw/screen_surface.h"
#include "draw/sound_bank.h"
#include "draw/text_line.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "platform/trace.h"
#include "screens/action_keys.h"
#include "screens/controls.h"
#include "screens/saving.h"
#include "screens/screens.h"

namespace {

// 3.14 / 180, not pi / 180: the angles of the icons and rays were set with it.
constexpr double degToRad = 3.14 / 180;

// A mug icon's centre, with its tilt in degrees.
struct Slot {
  int x, y, angle;
};

// The five-slot arc; levels 1..20 use the middle three.
constexpr Slot slotArc[5] = {{367, 297, 350}, {437, 279, 355}, {507, 271, 0}, {577, 279, 5}, {647, 297, 10}};

// Three-slot levels start at arc index 1, so k = 0..2 uses the middle slots 1..3. Any other count
// starts at index 0.
const Slot& slotFor(const ResultRun& run, int k) { return slotArc[(run.slotCount == 3 ? 1 : 0) + k]; }

// For example, 350 degrees gives 350*3.14/180, about 6.106.
float radians(int degrees) { return static_cast<float>(degrees * degToRad); }

ALLEGRO_COLOR pointsColour(const ResultRun& run) {
  return run.pointsGood ? al_map_rgb(28, 222, 28) : al_map_rgb(200, 200, 28);
}

// Clears a rectangle of the sprite sheet to transparent.
void clearSheetArea(float x0, float y0, float x1, float y1) {
  ALLEGRO_STATE state;
  al_store_state(&state, ALLEGRO_STATE_BLENDER);
  al_set_blender(ALLEGRO_ADD, ALLEGRO_ONE, ALLEGRO_ZERO);
  al_draw_filled_rectangle(x0, y0, x1, y1, al_map_rgba(0, 0, 0, 0));
  al_restore_state(&state);
}

// Text over four black copies at the corners (cx +- spread, cy +- spread).
template <typename Draw>
void outlined(float cx, float cy, float spread, ALLEGRO_COLOR shadow, float x, float y, ALLEGRO_COLOR colour,
              Draw draw) {
  for (float dy : {-spread, spread})
    for (float dx : {-spread, spread}) draw(shadow, cx + dx, cy + dy);
  draw(colour, x, y);
}

// The level number and the full-set banner are rendered once into free
// areas of the sheet and then drawn like sprites. Clipping keeps a long
// text from spilling over the pictures beside them.
void renderScratchPictures(int level) {
  al_set_target_bitmap(assets.atlas);
  clearSheetArea(240, 655, 300, 705);
  clearSheetArea(0, 768, 404, 810);
  al_set_clipping_rectangle(240, 655, 60, 50);
  outlined(271, 661, 1, al_map_rgb(0, 0, 0), 271, 661, al_map_rgb(200, 200, 200), [&](ALLEGRO_COLOR c, float x, float y) {
    if (level > 0) al_draw_textf(assets.fontBold40, c, x, y, ALLEGRO_ALIGN_CENTRE, "%d", level);
  });
  al_set_clipping_rectangle(0, 768, 404, 42);
  outlined(202, 770, 2, al_map_rgb(0, 0, 0), 201, 770, al_map_rgb(20, 200, 20), [&](ALLEGRO_COLOR c, float x, float y) {
    drawTextLine(assets.fontBold40, c, x, y, ALLEGRO_ALIGN_CENTRE, 10);
  });
  al_reset_clipping_rectangle();

  al_set_target_bitmap(assets.cellCanvas);
  al_clear_to_color(al_map_rgba(0, 0, 0, 0));
  al_draw_bitmap_region(assets.atlas, 180, 650, 60, 60, 0, 0, 0);
}

void drawStepsLine(int row, int line, int steps) {
  // Cut to stepsColumnRoom, then right-aligned, with one row per stepsLineHeight.
  std::string text = fitText(assets.fontRegular20, formatTextLine(textLine(line), {steps}), stepsColumnRoom);
  drawText(assets.fontRegular20, al_map_rgb(150, 150, 150), stepsColumnRight, stepsColumnTop + row * stepsLineHeight,
           ALLEGRO_ALIGN_RIGHT, text);
}

// A level without a stored solution has no shortest way to show.
void drawStepsColumn(const ResultRun& run) {
  drawStepsLine(0, textResultSteps, run.steps);
  drawStepsLine(1, textResultBestSteps, run.bestSteps);
  if (run.shortestSteps > 0) drawStepsLine(2, textResultShortestSteps, run.shortestSteps);
}

// Before any attempt with every mug, the best is this attempt's figure.
int bestStepsShown(const ResultRun& run) {
  int recorded = fewestSteps(run.level);
  if (recorded == 0) return run.steps;
  return run.attemptMugs == run.slotCount ? std::min(recorded, run.steps) : recorded;
}

// Drawn once into canvasB; every frame starts by copying that canvas. Three-slot levels get the
// narrower slot picture.
void composePanel(const ResultRun& run) {
  al_set_target_bitmap(assets.canvasB);
  int half = run.labelWidth / 2;
  drawTintedSheetPatch(al_map_rgba(0, 0, 0, 133), 0, 0, 5, 5, 160, 160, 704, 458);
  al_draw_rectangle(170, 170, 854, 608, al_map_rgb(20, 200, 20), 2);
  al_draw_scaled_bitmap(assets.imageGe, 0, 190, 640, 140, 209, 190, 610, 138, 0);
  if (run.slotCount == 3)
    drawSheetRegion(545, 670, 205, 85, 410, 250);
  else
    drawSheetPatch(480, 670, 335, 85, 345, 250, 335, 85);
  drawSheetRegion(790, 630, 40, 40, 573, 330);
  drawSheetRegion(248, 660, 48, 40, 489, 193);
  drawTintedSheetPatch(al_map_rgba(0, 0, 0, 133), 0, 0, 5, 5, 500 - half, 545, run.labelWidth + 20, 33);
  drawTextLine(assets.fontRegular20, al_map_rgb(180, 180, 180), 512, 550, ALLEGRO_ALIGN_CENTRE, 13);
  drawTintedSheetPatch(al_map_rgba(0, 0, 0, 120), 0, 0, 5, 5, 700, 322, 115, 52);
  al_draw_rectangle(700, 322, 815, 374, al_map_rgb(0, 0, 0), 2);
  al_draw_rectangle(702, 324, 814, 373, al_map_rgb(111, 111, 111), 1);
  drawTextLine(assets.fontRegular20, al_map_rgb(120, 120, 120), 757, 322, ALLEGRO_ALIGN_CENTRE, 70);
  // Left of the continue label: a finish without a step taken back shows 0.
  drawTextLine(assets.fontRegular20, al_map_rgb(150, 150, 150), 185, 550, 0, 104, {run.stepsTakenBack});
  drawStepsColumn(run);
}

// Starting at 250 and rising, it hits 251, turns down, falls to 49, turns up again, and keeps
// swinging between 49 and 251. It serves as the pulsing frame's red and green.
void stepPulse(ResultRun& run) {
  if (run.pulse == 251) {
    run.pulse = 250;
    run.pulseRising = false;
  } else if (run.pulse > 49) {
    run.pulse += run.pulseRising ? 1 : -1;
  } else {
    run.pulse += 1;
    run.pulseRising = true;
  }
}

// Capped at slotCount in case more mugs were shown than the level has slots.
void drawMugIcons(const ResultRun& run) {
  for (int k = 0; k < std::min(run.mugsShown, run.slotCount); ++k) {
    const Slot& s = slotFor(run, k);
    al_draw_rotated_bitmap(assets.cellCanvas, 20, 20, s.x, s.y, radians(s.angle), 0);
  }
}

void drawPoints(const ResultRun& run) {
  al_draw_textf(assets.fontBold30, pointsColour(run), 512, 333, ALLEGRO_ALIGN_CENTRE, "%d", run.points);
  al_draw_textf(assets.fontBold30, al_map_rgb(150, 150, 18), 430, 333, ALLEGRO_ALIGN_CENTRE, "(%d)", run.threshold);
}

bool pointsReached(const ResultRun& run) { return run.points >= run.threshold; }

// starFlash climbs by one per frame up to 246; the chime plays when it reaches 10. Each flashing
// frame asks for an extra 3 ms rest.
void lightUpStar(ResultRun& run, FrameEnd& end) {
  run.starFlashing = run.starFlash < 246;
  if (!run.starFlashing) return;
  if (++run.starFlash == 10) playSound(sfxKeyChime, 0.8f, 0, 1.0f);
  end.restFirst(0.003);
}

// The glow's size grows with f and is offset by f/2 to stay centred, and its alpha of (3f)%256
// wraps around as it rises. From 165 on, the solid star is drawn as well.
void drawStar(const ResultRun& run) {
  if (run.starFlashing) {
    int f = run.starFlash;
    al_draw_tinted_bitmap_region(assets.atlas, al_map_rgba(f, f, f, f), 790, 590, 40, 40, 573, 330, 0);
    float size = static_cast<float>(f) - 2.2f;
    al_draw_tinted_scaled_bitmap(assets.imageGe, al_map_rgba(255, 255, 255, (3 * f) % 256), 83, 0, 82, 82, 585 - f / 2,
                                 340 - f / 2, size, size, 0);
  }
  if (run.starFlash > 164) drawSheetRegion(790, 590, 40, 40, 573, 330);
}

// The banner starts shrinking once the phase clock passes 550 per attempt mug. Every 25 ticks up
// to start+475 it shrinks one step, 19 steps in all, so X goes from 3000 to 264 and Y from 420 to
// 21.
void shrinkBanner(ResultRun& run) {
  int start = 550 * run.attemptMugs;
  if (run.phaseClock > start && run.phaseClock <= start + 499 && run.phaseClock % 25 == 0) {
    run.bannerGrowX -= 144;
    run.bannerGrowY -= 21;
  }
}

bool bannerShown(const ResultRun& run) {
  return run.mugsShown == run.slotCount && run.phaseClock > 550 * run.attemptMugs;
}

// Once the banner shows, the verdict waits longer: 500 per mug plus 1500, instead of the initial
// 500 per mug plus 1000. The fanfare plays only on the exact tick 555*attemptMugs.
void showFullSetBanner(ResultRun& run) {
  if (bannerShown(run)) run.verdictAt = 500 * run.mugsShown + 1500;
  if (run.phaseClock == 555 * run.attemptMugs) playSound(sfxFanfare, 0.8f, 0, 1.0f);
}

// Centred on (512, 430) at any size: 312 - X/2 + (X+400)/2 = 512.
void drawBanner(const ResultRun& run) {
  drawSheetPatch(0, 768, 404, 42, 312 - run.bannerGrowX / 2, 404 - run.bannerGrowY / 2, run.bannerGrowX + 400,
                 run.bannerGrowY + 52);
}

// The angles step only on the frames where pulse is a multiple of 50, and wrap within 1..360 in
// opposite directions.
void turnRays(ResultRun& run) {
  if (run.pulse % 50 == 0) {
    ++run.rayAngleA;
    --run.rayAngleB;
  }
  if (run.rayAngleA > 360) run.rayAngleA = 1;
  if (run.rayAngleB <= 0) run.rayAngleB = 360;
}

void drawRays(const ResultRun& run) {
  al_draw_rotated_bitmap(assets.imagePromienie, 200, 80, 593, 348, radians(run.rayAngleA), 0);
  al_draw_rotated_bitmap(assets.imagePromienie, 200, 80, 593, 348, radians(run.rayAngleB), 0);
}

// Reads starTaken, which advanceResult may already have set in this run, and bestMugs as it stood
// before this result, since recordResult runs only on leaving.
void drawVerdict(const ResultRun& run) {
  if (run.own) return;
  Verdict v = verdictKind(run.level, game.campaignLevel, run.attemptMugs, progress.bestMugs[run.level],
                          progress.starTaken[run.level]);
  switch (v) {
    case Verdict::nextLevel:
      outlined(512, 490, 1, al_map_rgb(8, 8, 8), 512, 490, al_map_rgb(188, 188, 188), [&](ALLEGRO_COLOR c, float x, float y) {
        drawTextLine(assets.fontBold30, c, x, y, ALLEGRO_ALIGN_CENTRE, 76, {run.level + 1});
      });
      break;
    case Verdict::betterThisTime:
      drawTextLine(assets.fontBold22, pointsColour(run), 511, 490, ALLEGRO_ALIGN_CENTRE, 109);
      break;
    case Verdict::starWon:
      drawTextLine(assets.fontBold30, pointsColour(run), 511, 490, ALLEGRO_ALIGN_CENTRE, 110);
      break;
    case Verdict::none:
      break;
  }
}

bool overContinueLabel(const ResultRun& run) {
  return labelBoxHolds(run.labelWidth, 550, 569, input.prevMouseX, input.prevMouseY);
}

// The frame's rules in their order; true when the player leaves.
bool advanceResult(ResultRun& run, FrameEnd& end) {
  stepPulse(run);
  ++run.frameNo;
  if (run.frameNo > 500 * run.attemptMugs && run.phaseClock < 5000) ++run.phaseClock;
  if (run.frameNo % 500 == 0 && run.mugsShown < run.attemptMugs) {
    ++run.mugsShown;
    playSound(sfxPickUp, 0.5f, 0, 1.6f);
  }
  if (run.phaseClock > 100 && run.phaseClock % 5 == 0 && run.points < run.pointsTarget) ++run.points;
  bool reached = pointsReached(run);
  if (reached) {
    run.pointsGood = true;
    // Set in memory at once; it is written to disk only by saveProgress in recordResult.
    if (!run.own) progress.starTaken[run.level] = 1;
  }
  if (reached && run.bannerGrowY <= 99) end.restFirst(0.001);
  if (reached) lightUpStar(run, end);
  if (run.mugsShown == run.attemptMugs) shrinkBanner(run);
  if (run.mugsShown == run.slotCount) showFullSetBanner(run);
  if (overContinueLabel(run)) {
    input.hoverTarget = hoverBackLabel;
    // A click leaves only when the button state is exactly 1.
    if (input.prevMouseButtons == 1) return true;
  }
  // Enter or Space leaves at any moment, even in the middle of the animation.
  if (enterHeld() || keyHeld(ALLEGRO_KEY_SPACE)) return true;
  if (run.starFlash > 164) turnRays(run);
  return false;
}

}  // namespace

// Drawn whole from the screen's state, so that a frame shown after frames
// not drawn, and the fade out, show what they would have anyway.
void drawResultPicture(const ResultRun& run) {
  // The layers go in this order: panel, counters, clock, icons, frames, points, star, banner,
  // label highlight, rays, verdict.
  if (!I_Drawing()) return;
  targetScreen();
  al_draw_bitmap(assets.canvasB, 0, 0, 0);
  if (!run.own) drawCounters(run.attemptMugs);
  drawClock(735, 347);
  drawMugIcons(run);
  bool reached = pointsReached(run);
  // The green frame shows only once every slot of the level is filled.
  if (run.mugsShown < run.slotCount) al_draw_rectangle(170, 170, 854, 608, al_map_rgb(20, 20, 20), 2);
  if (reached && run.bannerGrowY <= 99) al_draw_rectangle(170, 170, 854, 608, al_map_rgb(run.pulse, run.pulse, 20), 1);
  drawPoints(run);
  if (reached) drawStar(run);
  if (bannerShown(run)) drawBanner(run);
  if (overContinueLabel(run))
    drawTextLine(assets.fontRegular20, al_map_rgb(222, 222, 222), 512, 550, ALLEGRO_ALIGN_CENTRE, 13);
  if (run.starFlash > 164) drawRays(run);
  // Appears once the phase clock passes verdictAt.
  if (run.phaseClock > run.verdictAt) drawVerdict(run);
}

namespace {

// What every result screen starts from once the level's own figures are in.
void startPictures(const Board& scene, ResultRun& run) {
  run.labelWidth = textLineWidth(assets.fontRegular20, 13);
  // The pictures every frame is made from are made in frames that draw.
  drawThisFrame();
  if (I_Drawing()) renderScratchPictures(run.own ? 0 : run.level);
  run.pointsTarget = pointsTarget(scene, run.attemptMugs);
  run.pulse = 250;
  run.pulseRising = true;
  run.phaseClock = 20;
  run.rayAngleB = 360;
  run.bannerGrowX = 3000;
  run.bannerGrowY = 420;
  // Pushed further back by showFullSetBanner once the banner shows.
  run.verdictAt = 500 * run.attemptMugs + 1000;
}

}  // namespace

ResultRun startResultScreen(const Board& scene, int attemptMugs, int stepsTakenBack, int steps) {
  ResultRun run{};
  // Clamped so that a current level past the end still reads valid tables. attemptMugs is clamped
  // to the level's slots.
  run.level = std::clamp(game.currentLevel, 1, game.levelCount);
  run.slotCount = mugsInLevel(run.level);
  run.attemptMugs = std::clamp(attemptMugs, 0, run.slotCount);
  run.threshold = starThreshold[run.level];
  run.stepsTakenBack = stepsTakenBack;
  run.steps = std::max(steps, 0);
  run.bestSteps = bestStepsShown(run);
  run.shortestSteps = solutionSteps(run.level);
  startPictures(scene, run);
  return run;
}

ResultRun startOwnResultScreen(const Board& scene, int attemptMugs, int slots, int starPoints, int steps) {
  ResultRun run{};
  run.own = true;
  // Clamped to 1..5, the size of the slot arc. level stays 0, and no progress is read for it.
  run.slotCount = std::clamp(slots, 1, 5);
  run.attemptMugs = std::clamp(attemptMugs, 0, run.slotCount);
  run.threshold = starPoints;
  run.steps = std::max(steps, 0);
  run.bestSteps = run.steps;
  startPictures(scene, run);
  return run;
}

void composeResultPanel(const ResultRun& run) {
  // Forces this frame to draw so the panel exists, then puts the target back on the screen.
  drawThisFrame();
  if (I_Drawing()) composePanel(run);
  targetScreen();
}

FrameEnd resultFrame(ResultRun& run, CloseWatch& watch, bool& leaving) {
  // Back or a window close leaves before polling, and such a frame is neither advanced nor shown.
  leaving = takeBack() || watch.closeRequested();
  if (leaving) return FrameEnd::none();
  pollInput();
  FrameEnd end = FrameEnd::shownThenRest(0.001);
  leaving = advanceResult(run, end);
  drawResultPicture(run);
  // A frame the player leaves in is not shown; the rests its rules took stand.
  if (leaving) end.show = false, end.pause = FrameEnd::Pause::none;
  return end;
}

namespace {

// The result screen's picture stays while the final screen's is made.
class PictureHold : public FrameState {
 public:
  // Finishes on frame frames_, and asks holdDrawingIf only on that frame.
  PictureHold(int frames, double rest) : frames_(frames), rest_(rest) {}
  FrameEnd tick(ScreenStack&) override {
    bool held = holdDrawingIf(++frame_ == frames_);
    if (frame_ == frames_) finish();
    return FrameEnd::shownThenRest(rest_, held);
  }

 private:
  int frames_, frame_ = 0;
  double rest_;
};

// Steps are recorded only for a full set. The caller's attemptMugs is zeroed through the
// reference, and progress is saved before the next level is chosen.
void recordResult(const ResultRun& run, int& attemptMugs) {
  int& best = progress.bestMugs[run.level];
  best = std::max(best, run.attemptMugs);
  if (run.attemptMugs == run.slotCount) recordSteps(run.level, run.steps);
  attemptMugs = 0;
  saveProgress();
  NextLevel next = chooseNextLevel(run.attemptMugs, run.level, game.unlockedLevel, game.campaignLevel,
                                   game.chosenFromGrid, game.levelCount);
  game.currentLevel = next.currentLevel;
  game.unlockedLevel = next.unlockedLevel;
  game.campaignLevel = next.campaignLevel;
  game.chosenFromGrid = false;
}

class ResultScreen : public FrameState {
 public:
  ResultScreen(int& attemptMugs, int stepsTakenBack, int steps)
      : attemptMugs_(attemptMugs), stepsTakenBack_(stepsTakenBack), steps_(steps) {}
  // A level not the campaign's: slots and starPoints are its own.
  ResultScreen(int& attemptMugs, int slots, int starPoints, int steps)
      : attemptMugs_(attemptMugs), stepsTakenBack_(0), steps_(steps), own_(true), slots_(slots), starPoints_(starPoints) {}

  void enter(ScreenStack& stack) override {
    run_ = own_ ? startOwnResultScreen(stack.scene(), attemptMugs_, slots_, starPoints_, steps_)
                : startResultScreen(stack.scene(), attemptMugs_, stepsTakenBack_, steps_);
    stack.push(screenTransition(stack.scene()));
  }

  FrameEnd tick(ScreenStack& stack) override {
    if (!watch_) {
      composeResultPanel(run_);
      // Watched from here: a close during the transition is not this screen's.
      watch_.emplace();
    }
    // The leaving that resultFrame reports is acted on in the following tick.
    if (leaving_) return leave(stack);
    return resultFrame(run_, *watch_, leaving_);
  }

 private:
  FrameEnd leave(ScreenStack& stack) {
    // Own levels leave no trace in progress or in the level counters.
    if (!own_) recordResult(run_, attemptMugs_);
    // The fade starts from the screen's picture as it stands, however the
    // player left and whichever frames were drawn.
    drawThisFrame();
    drawResultPicture(run_);
    finish();
    // Past the last level the final screen follows: no darkening.
    if (own_ || game.currentLevel <= game.levelCount)
      stack.push(darkening(0.02));
    else
      stack.push(std::make_unique<PictureHold>(33, 0.02));
    return FrameEnd::none();
  }

  ScreenScope scope_;
  TraceScreen traced_{"result"};
  int& attemptMugs_;
  int stepsTakenBack_;
  int steps_;
  bool own_ = false;
  int slots_ = 0, starPoints_ = 0;
  ResultRun run_{};
  // Empty until the first tick after the transition.
  std::optional<CloseWatch> watch_;
  bool leaving_ = false;
};

}  // namespace

std::unique_ptr<FrameState> resultScreen(int& attemptMugs, int stepsTakenBack, int steps) {
  return std::make_unique<ResultScreen>(attemptMugs, stepsTakenBack, steps);
}

std::unique_ptr<FrameState> ownResultScreen(int& attemptMugs, int slots, int starPoints, int steps) {
  return std::make_unique<ResultScreen>(attemptMugs, slots, starPoints, steps);
}
