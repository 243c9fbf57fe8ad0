#include "play/board_events.h"
#include "play/ticker.h"

#include "draw/draw.h"
#include "draw/rule_pictures.h"
#include "draw/screen_surface.h"
#include "draw/sound_bank.h"
#include "platform/platform.h"
#include "platform/trace.h"

namespace {

// The player shrinks away leaving a trail: frame i is the scene with the
// death's frames 0..i laid over it, drawn whole so that frames not drawn
// leave nothing out.
void drawDeathPicture(int upTo, const Death& death) {
  if (!I_Drawing()) return;
  drawPlayScene();
  for (int k = 0; k <= upTo; ++k) drawDeathFrame(k, death);
}

// On the screen surface, where a display that loses its back buffer still
// keeps the last picture for the frame that goes on after it.
class DeathPicture : public FrameState {
 public:
  explicit DeathPicture(const Death& death) : death_(death) {}
  FrameEnd tick(ScreenStack&) override {
    int i = frame_++;
    bool held = holdDrawingIf(frame_ == deathFrames);
    if (i == 0) playSound(sfxDeath, 1.0f, 0.0f, 1.0f);
    drawDeathPicture(i, death_);
    if (held) finish();
    return FrameEnd::shownThenRest(0.01, held);
  }

 private:
  ScreenScope scope_;
  Death death_;
  int frame_ = 0;
};

class JumpPicture : public FrameState {
 public:
  JumpPicture(Jump jump, int poseRow) : jump_(jump), poseRow_(poseRow) {}
  FrameEnd tick(ScreenStack&) override {
    if (frame_ == jumpFrames) {
      I_Trace("jump %d %d", jump_.landing.col, jump_.landing.row);
      finish();
      return FrameEnd::none();
    }
    int i = frame_++;
    bool held = holdDrawingIf(frame_ == jumpFrames);
    drawPlayScene();
    advanceJump(jump_, i);
    if (i == 1) playSound(sfxJump, 1.2f, 0.0f, 1.0f);
    if (I_Drawing()) drawJumpFrame(poseRow_, jump_.lift);
    FrameEnd end = FrameEnd::shownThenRest(0.004, held);
    end.backBufferOnly = true;
    return end;
  }

 private:
  Jump jump_;
  int poseRow_;
  int frame_ = 0;
};

void playDeath(const Death& death) { runScreen(std::make_unique<DeathPicture>(death)); }
void playJump(Jump jump, int poseRow) { runScreen(std::make_unique<JumpPicture>(jump, poseRow)); }

}  // namespace

void playerStep(LevelRun& run) {
  RuleSounds heard;
  stepPlayer(run, I_GetTime(), heard);
  playCues(heard);
}

void runSlide(Slide& slide, int stepProgress, Cell reserved) {
  RuleSounds heard;
  advanceSlide(slide, stepProgress, I_GetTime(), heard, reserved);
  playCues(heard);
}

void runTraps(TrapCycle& traps) {
  RuleSounds heard;
  updateTraps(traps, I_GetTime(), heard);
  playCues(heard);
}

void runWater(Animation& water) {
  if (animateWater(water, I_GetTime())) drawWaterSheet(waterFrameNow(water.phase));
}

void runBeams(Animation& beams, int stepProgress, bool carrying) {
  if (updateBeams(beams, stepProgress, carrying, I_GetTime())) drawBeamSheets(stepProgress, beams.phase);
}

bool runDeath(LevelRun& run) {
  std::optional<Death> death = checkDeath(run);
  if (!death) return false;
  Cell at = cellOf(death->x, death->y);
  I_Trace("death %d %d", at.col, at.row);
  playDeath(*death);
  return true;
}

// A frame that shows a thing collected rests 2 ms more, which the game's pace
// and every stored replay count on.
void runCollecting(int stepProgress, Dir moveDir) {
  RuleSounds heard;
  std::optional<CollectPicture> picture = collectEffects(stepProgress, moveDir, heard);
  if (picture) I_Rest(0.002);
  playCues(heard);
  if (picture) drawCollectPictures(*picture);
}

bool runJump(LevelRun& run) {
  std::optional<Jump> jump = checkJumpPad(run);
  if (jump) playJump(*jump, run.poseRow);
  return jump.has_value();
}
