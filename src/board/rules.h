// The rules that move and change things on the board.
#pragma once

#include <optional>

#include "board/level_run.h"
#include "board/sound.h"

// Player movement and pushing, with the arrows held. With several held a
// later direction (right, left, up, down) wins.
struct HeldArrows {
  bool held[5];  // by Dir
};
// `now` is the game clock's time, on which the player's tick is taken.
void handleArrows(Level& level, const HeldArrows& arrows);
void stepPlayer(Level& level, double now, RuleSounds& sounds);

// The main loop's arrival effects: mug counted, exit door opened.
void applyArrivalEffects(Level& level);

// Sliding motion. `reserved`: the cell a carried box is bound for, if any.
inline constexpr Cell noCell{-100, -100};
void advanceSlide(Board& b, Slide& slide, int stepProgress, double now, RuleSounds& sounds, Cell reserved = noCell);

// The timed rules tick when more than their period has passed since their
// last tick.
inline constexpr double waterPeriod = 0.05;
inline constexpr double trapPeriod = 0.75;
// The trap cycle: phases 0..8, one a trapPeriod. Traps start safe in phase
// 0, turn deadly on entering trapDeadlyPhase and safe on entering trapSafePhase.
inline constexpr int trapPhases = 9;
inline constexpr int trapDeadlyPhase = 4;
inline constexpr int trapSafePhase = 8;
constexpr int trapCodeInPhase(int phase) {
  return phase >= trapDeadlyPhase && phase < trapSafePhase ? codeTrapDeadly : codeTrapSafe;
}
inline constexpr double beamPeriod = 0.04;
// The clock on the top bar counts whole seconds of play.
inline constexpr double playSecond = 1.0;

// Hazards, traps, the death sequence and the water animation.
// True when the phase moved on.
bool animateWater(Animation& water, double now);
// The water picture 0..3 for a phase; 0 on a board without water.
int waterFrameNow(const Board& b, float waterPhase);
void updateTraps(Board& b, TrapCycle& traps, double now, RuleSounds& sounds);
// A death: where the player was and what killed it, for its sequence.
struct Death {
  int x, y;          // the player's position
  int base, object;  // the cell's codes
  int animFrame, pose;
};
inline constexpr int deathFrames = 82;
// Reports a death and takes the player off the board, the restart fade due.
std::optional<Death> checkDeath(Level& level);

// The exit door slides open a pixel every 20 calls once its key is taken.
void advanceDoorOpening(Door& door);

// Beams.
// True when the beams' phase moved on.
bool updateBeams(Board& b, Animation& beams, int stepProgress, bool carrying, double now);

// What the timed rules need: water to animate, emitters to fire, traps to turn.
bool boardHasWater(const Board& b);
bool hasEmitters(const Board& b);
bool boardHasTraps(const Board& b);

// Beam marks: every mark (object 4 or less) cleared, and the marks the
// emitters write, added to whatever the board holds: rows first, so that
// where a column beam crosses a row beam the cell holds the column's.
void clearBeamMarks(Board& b);
void markBeams(Board& b);
// The cage key: every cage on the board becomes floor.
void removeCages(Board& b);

// Collectibles.
// What a thing being collected shows this frame: where, and how far. A frame
// that shows one takes a little longer, which the play room keeps.
struct CollectPicture {
  Point at;
  int step;
};
std::optional<CollectPicture> collectEffects(Board& b, int stepProgress, Dir moveDir, RuleSounds& sounds);

// Jump pads.
// A throw from a pad to the cell two beyond, one pixel a frame.
struct Jump {
  Dir dir;
  Cell landing;
  int lift;  // pixels the player is drawn larger by
};
inline constexpr int jumpFrames = 2 * cellSize;
// Reports a throw due now and turns the player to it.
std::optional<Jump> checkJumpPad(Level& level);
// Frame i of a throw: the player one pixel on, lifted or lowered.
void advanceJump(Board& b, Jump& jump, int i);
// True when checkJumpPad would throw the player now.
bool jumpDue(const Board& b, int stepProgress);
