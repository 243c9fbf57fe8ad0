/*
 * Plays a level outside the campaign: it builds the level's record, loads it into a fresh Level,
 * runs runOwnFrames, gathers the end and, after a win, may show the result screen. SceneOfOwn
 * fills the shared ownLevelScene for the top bar while the level runs and puts back the earlier
 * value when it is destroyed, on every way out of playOwnLevel.
 */
#include "play/own_play.h"

#include "board/frame_step.h"
#include "board/level_field.h"
#include "board/scoring.h"
#include "draw/draw.h"
#include "platform/trace.h"
#include "play/main_loop.h"
#include "play/ticker.h"
#include "screens/screens.h"
#include "solve/solve.h"

namespace {

// The top bar's name and clock, and the frame, for as long as the level plays.
class SceneOfOwn {
 public:
  explicit SceneOfOwn(const LevelText& level) : was_(ownLevelScene) {
    ownLevelScene.active = true;
    ownLevelScene.framed = fieldKindOf(level.codes) == FieldKind::framed;
    ownLevelScene.name = level.name;
    ownLevelScene.seconds = 0;
  }
  ~SceneOfOwn() { ownLevelScene = was_; }
  SceneOfOwn(const SceneOfOwn&) = delete;
  SceneOfOwn& operator=(const SceneOfOwn&) = delete;

 private:
  OwnLevelScene was_;
};

}  // namespace

OwnPlayEnd playOwnLevel(const LevelText& text, bool showResult, int starPoints) {
  SceneOfOwn scene(text);
  OwnRun own;
  // The level is loaded through a pointer to own.record, which stays alive in own until the
  // function returns.
  own.record = recordOfLevelText(text);
  Level level{};
  loadLevelValue(level, &own.record);
  OwnPlayEnd end;
  // The mugs to take are counted on the loaded board before any step.
  end.mugsToTake = mugsOfLevel(level);
  I_Trace("own play start");
  runOwnFrames(level, own);
  end.won = own.reachedDoor;
  end.mugs = own.attemptMugs;
  end.steps = own.steps;
  if (end.won) {
    end.moves = own.moves;
    // Points are worked out only for a win, from the board and the mugs taken.
    end.points = pointsTarget(level.board, own.attemptMugs);
  }
  I_Trace("own play end %s %d %d", end.won ? "won" : "left", end.mugs, end.steps);
  // A closed window skips the result screen even after the door.
  if (end.won && showResult && !own.closed) {
    int mugs = own.attemptMugs;
    runScreen(ownResultScreen(mugs, mugSlotsOf(fieldKindOf(text.codes)), starPoints, own.steps), level.board);
  }
  return end;
}
