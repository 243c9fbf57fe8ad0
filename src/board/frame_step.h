// The rules of one frame of play as one step on a level value: what the
// player holds and the game's time go in, what happened comes out. It reads
// and writes nothing but its arguments, so levels step side by side, on any
// thread; the play room plays what happened: sounds, trace, rests, pictures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "board/rules.h"

// The time the rules read within a frame. The frame's rests and its death
// and jump pictures move it on in the middle of the frame, as they move the
// game clock: each rest on its own, by whole grains.
struct StepClock {
  double now = 0.0;
  double grain = 0.0;      // above 0: a rest moves the clock by whole grains
  bool restsMove = true;   // false: rests leave the clock where it is
  void rest(double seconds);
};

// The pictures' frames: a death's each rest 10 ms, a throw's 4 ms.
inline constexpr double deathFrameRest = 0.01;
inline constexpr double jumpFrameRest = 0.004;
// How far a death's picture or a throw's flight moves the clock.
void restThroughDeath(StepClock& clock);
void restThroughJump(StepClock& clock);

// What the player holds in this frame.
struct FrameInput {
  HeldArrows arrows{};
  bool playClockHeld = false;  // a demonstration runs: the play clock stands still,
  double playClockLag = 0.0;   // this far into its second
};

// One thing the frame met, in its order.
struct FrameBeat {
  enum class Kind : uint8_t {
    sound,       // cue
    rest,        // seconds
    stepStart,   // a step began from cell, towards dir
    stepEnd,     // the step arrived in cell
    waterSheet,  // the water moved on to picture value
    scene,       // the scene is drawn, from FrameEvents::scene
    beamSheets,  // the beams moved on: value is the step's progress
    death,       // the player died in cell; its picture from FrameEvents
    collect,     // a thing being collected shows FrameEvents::collect
    jump,        // a throw, flown from FrameEvents::jumpBoard
    pieces,      // the moving things, player, door and clock, as the frame leaves them
    darken,      // a fade darkens the picture by alpha value
    unload,      // the restart fade is over: the level loads afresh
  };
  Kind kind = Kind::rest;
  Dir dir = Dir::none;
  Cell cell{};
  int value = 0;
  float phase = 0.0f;  // beamSheets
  SoundCue cue{};
  double seconds = 0.0;
};

// What happened in one frame. Kept from frame to frame, so that stepping
// allocates nothing once its beats have room.
struct FrameEvents {
  std::vector<FrameBeat> beats;
  Board scene{};       // the board as the scene is drawn, before hazards, collecting and throws
  Board deathBoard{};  // the board as the death left it
  Death death{};
  Board jumpBoard{};   // the board as the throw found it
  Jump jump{};
  int jumpPose = 0;
  CollectPicture collect{};
  bool stepStarted = false, died = false, jumped = false, mugTaken = false, doorOpened = false, slideFinished = false;
  bool secondCounted = false;  // the play clock counted a second
  bool levelUnloaded = false;  // the restart fade is over
  bool levelEndOver = false;   // the level-end fade is over: the result comes
  double endRest = 0.0;        // a step under way rests this long as the frame ends

  void clear();
};

// A record of the plain level lines (data/level_file.h) loaded into the
// level, the run reset as a load resets it; none (a level out of the
// file's range) leaves a cleared board.
void loadLevelValue(Level& level, const std::string* record);

// One frame's rules, from the player's tick to the step's end.
void stepFrame(Level& level, const FrameInput& input, StepClock& clock, FrameEvents& events);

// Nothing under way on the board that a frame moves on by itself: no step,
// slide, fade, jump or door opening, and no frame left showing the clock's tick.
bool levelAtRest(const Level& level);

// Seconds from now until the first timed rule of this board acts: the
// clock's next second always, the trap cycle where the board has traps, the
// water's tick where the board has water, else the beams' where it has
// emitters. Just past the moment, as the rules tick only once more than
// their period has passed.
double secondsUntilDue(const Level& level, double now);
