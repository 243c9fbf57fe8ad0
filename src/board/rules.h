// The rules that move and change things on the board.
#pragma once

#include "board/level_run.h"

// Player movement and pushing.
void handleArrowKeys(LevelRun& run);
// The key that walks in a direction; 0 for none.
int arrowKeyOf(Dir d);
void stepPlayer(LevelRun& run);

// The main loop's arrival effects: mug counted, exit door opened.
void applyArrivalEffects(LevelRun& run);

// Sliding motion. `reserved`: the cell a carried box is bound for, if any.
inline constexpr Cell noCell{-100, -100};
void advanceSlide(int& slideActive, int& slideProgress, Dir& slideDir, int& slideX, int& slideY, double& slideClock,
                  int stepProgress, Cell reserved = noCell);

// The timed rules tick when more than their period has passed since their
// last tick.
inline constexpr double waterPeriod = 0.05;
inline constexpr double trapPeriod = 0.75;
inline constexpr double beamPeriod = 0.04;

// Hazards, traps, the death sequence and the water animation.
void animateWater(double& waterClock, float& waterPhase);
void updateTraps(double& trapClock, int& trapPhase);
void checkDeath(int stepProgress, int animFrame, int poseRow, int carrying, Dir moveDir, int& restartFade);

// Beams.
void updateBeams(int stepProgress, double& beamClock, float& beamPhase, int carrying);

// What the timed pictures need: water to animate, emitters to fire.
bool boardHasWater();
bool boardHasEmitters();

// Collectibles.
void collectEffects(int stepProgress, Dir moveDir);

// Jump pads.
void checkJumpPad(int stepProgress, int& poseRow);
// True when checkJumpPad would throw the player now.
bool jumpDue(int stepProgress);
