#include "play/board_events.h"

#include "board/sound.h"
#include "draw/draw.h"
#include "draw/rule_pictures.h"
#include "draw/screen_surface.h"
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
void playDeath(const Death& death) {
  ScreenScope scope;
  for (int i = 0; i < deathFrames; ++i) {
    {
      LastFrameHold hold(i == deathFrames - 1);
      if (i == 0) playSound(sfxDeath, 1.0f, 0.0f, 1.0f);
      drawDeathPicture(i, death);
      showScreenFrame();
    }
    I_Rest(0.01);
  }
}

void playJump(Jump jump, int poseRow) {
  for (int i = 0; i < jumpFrames; ++i) {
    {
      LastFrameHold hold(i == jumpFrames - 1);
      drawPlayScene();
      advanceJump(jump, i);
      if (i == 1) playSound(sfxJump, 1.2f, 0.0f, 1.0f);
      if (I_Drawing()) drawJumpFrame(poseRow, jump.lift);
      I_FlipDisplay();
    }
    I_Rest(0.004);
  }
  I_Trace("jump %d %d", jump.landing.col, jump.landing.row);
}

}  // namespace

void runWater(Animation& water) {
  if (animateWater(water)) drawWaterSheet(waterFrameNow(water.phase));
}

void runBeams(Animation& beams, int stepProgress, bool carrying) {
  if (updateBeams(beams, stepProgress, carrying)) drawBeamSheets(stepProgress, beams.phase);
}

bool runDeath(LevelRun& run) {
  std::optional<Death> death = checkDeath(run);
  if (death) playDeath(*death);
  return death.has_value();
}

void runCollecting(int stepProgress, Dir moveDir) {
  if (std::optional<CollectPicture> picture = collectEffects(stepProgress, moveDir)) drawCollectPictures(*picture);
}

bool runJump(LevelRun& run) {
  std::optional<Jump> jump = checkJumpPad(run);
  if (jump) playJump(*jump, run.poseRow);
  return jump.has_value();
}
