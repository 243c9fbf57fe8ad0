#include "play/board_events.h"
#include "play/ticker.h"

#include <memory>

#include "board/frame_step.h"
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
void drawDeathPicture(const Board& board, int upTo, const Death& death) {
  if (!I_Drawing()) return;
  drawPlayScene(board);
  for (int k = 0; k <= upTo; ++k) drawDeathFrame(k, death);
}

// On the screen surface, where a display that loses its back buffer still
// keeps the last picture for the frame that goes on after it.
class DeathPicture : public FrameState {
 public:
  DeathPicture(const Board& board, const Death& death) : board_(board), death_(death) {}
  FrameEnd tick(ScreenStack&) override {
    int i = frame_++;
    bool held = holdDrawingIf(frame_ == deathFrames);
    if (i == 0) playSound(sfxDeath, 1.0f, 0.0f, 1.0f);
    drawDeathPicture(board_, i, death_);
    if (held) finish();
    return FrameEnd::shownThenRest(deathFrameRest, held);
  }

 private:
  ScreenScope scope_;
  const Board& board_;
  Death death_;
  int frame_ = 0;
};

class JumpPicture : public FrameState {
 public:
  JumpPicture(Board& board, Jump jump, int poseRow) : board_(board), jump_(jump), poseRow_(poseRow) {}
  FrameEnd tick(ScreenStack&) override {
    if (frame_ == jumpFrames) {
      I_Trace("jump %d %d", jump_.landing.col, jump_.landing.row);
      finish();
      return FrameEnd::none();
    }
    int i = frame_++;
    bool held = holdDrawingIf(frame_ == jumpFrames);
    drawPlayScene(board_);
    advanceJump(board_, jump_, i);
    if (i == 1) playSound(sfxJump, 1.2f, 0.0f, 1.0f);
    if (I_Drawing()) drawJumpFrame(board_, poseRow_, jump_.lift);
    return FrameEnd::backBufferThenRest(jumpFrameRest, held);
  }

 private:
  Board& board_;
  Jump jump_;
  int poseRow_;
  int frame_ = 0;
};

}  // namespace

std::unique_ptr<FrameState> deathPicture(const Board& board, const Death& death) {
  return std::make_unique<DeathPicture>(board, death);
}

std::unique_ptr<FrameState> jumpPicture(Board& board, const Jump& jump, int poseRow) {
  return std::make_unique<JumpPicture>(board, jump, poseRow);
}

bool runDeath(Level& level, ScreenStack& stack) {
  std::optional<Death> death = checkDeath(level);
  if (!death) return false;
  Cell at = cellOf(death->x, death->y);
  I_Trace("death %d %d", at.col, at.row);
  stack.push(deathPicture(level.board, *death));
  return true;
}

// A frame that shows a thing collected rests 2 ms more, which the game's pace
// and every stored replay count on.
void runCollecting(Board& board, int stepProgress, Dir moveDir) {
  RuleSounds heard;
  std::optional<CollectPicture> picture = collectEffects(board, stepProgress, moveDir, heard);
  if (picture) I_Rest(0.002);
  playCues(heard);
  if (picture) drawCollectPictures(*picture);
}

bool runJump(Level& level, ScreenStack& stack) {
  std::optional<Jump> jump = checkJumpPad(level);
  if (jump) stack.push(jumpPicture(level.board, *jump, level.run.poseRow));
  return jump.has_value();
}

bool runDeath(Level& level) {
  ScreenStack stack(level.board);
  bool died = runDeath(level, stack);
  runToEnd(stack);
  return died;
}

bool runJump(Level& level) {
  ScreenStack stack(level.board);
  bool jumped = runJump(level, stack);
  runToEnd(stack);
  return jumped;
}
