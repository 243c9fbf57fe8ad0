// The level result screen in its stages, so that tests can run it frame by
// frame; resultScreen strings them together.
#pragma once

#include "screens/screen_kit.h"

struct ResultRun {
  int level;          // the finished level
  int attemptMugs;    // mugs of this attempt, never more than the slots
  int slotCount;      // mug slots: 3 for levels 1..20, 5 for 21..50
  int threshold;      // the level's star threshold
  int pointsTarget;   // what the points count up to
  int points;         // the number shown
  bool pointsGood;    // points reached the threshold: shown green
  int frameNo;        // frames run
  int phaseClock;     // paces points, banner and verdict once the icons are up
  int mugsShown;      // mug icons shown
  int pulse;          // 49..251 and back, one step per frame
  bool pulseRising;   // direction of the pulse
  int starFlash;      // 1..246 while and after the star lights up
  bool starFlashing;  // the star's flash moved on this frame
  int rayAngleA;      // degrees of the two rays pictures
  int rayAngleB;
  int bannerGrowX;    // extra width and height of the full-set banner
  int bannerGrowY;
  int verdictAt;      // the verdict line shows once phaseClock passes this
  int labelWidth;     // width of the continue label
  int stepsTakenBack; // steps the player took back on the way
  int steps;          // the attempt's steps
  int bestSteps;      // the player's fewest with every mug, this attempt counted
  int shortestSteps;  // the stored solution's; 0: the level has none
  bool own;           // a level not the campaign's: nothing of the campaign's read or written
};

// Renders the scratch pictures and sets the screen's state; the darkening
// transition follows, then the panel is composed in canvasB.
// stepsTakenBack: the undos of the attempt, shown on the panel; so are the
// attempt's steps, the fewest and the shortest known.
ResultRun startResultScreen(const Board& scene, int attemptMugs, int stepsTakenBack = 0, int steps = 0);

// The steps' column on the panel: its lines end at this x, the first at this y.
constexpr int stepsColumnRight = 840;
constexpr int stepsColumnTop = 528;
constexpr int stepsLineHeight = 24;
constexpr int stepsColumnRoom = 240;
// The same for a level not the campaign's: its slots and its star's points.
ResultRun startOwnResultScreen(const Board& scene, int attemptMugs, int slots, int starPoints, int steps);
void composeResultPanel(const ResultRun& run);
// The screen's picture from its state.
void drawResultPicture(const ResultRun& run);
// One frame's rules and picture, and how it ends; leaving when the player
// leaves (the frame is then not shown).
FrameEnd resultFrame(ResultRun& run, CloseWatch& watch, bool& leaving);
