// Drawing of the play scene, the clock and counters, and the transitions.
#pragma once

#include <memory>
#include <string>

#include "board/level_run.h"
#include "draw/frame_state.h"

void drawPlayScene(const Board& board);
// The board's tiles and things alone, with no top bar or frame: the editor
// draws them where it likes, by the target's transform.
void drawBoardPictures(const Board& board);
// A level that is not the campaign's, while it is played: the top bar names
// it and counts its own clock, and its field is framed or not by its board.
struct OwnLevelScene {
  bool active = false;
  bool framed = false;
  std::string name;
  int seconds = 0;  // the play of it, never added to the campaign's time
};
extern OwnLevelScene ownLevelScene;
// What is left of the door while it slides open.
void drawDoorOpening(const Board& board, const Door& door);
void drawClock(int x, int y);
void drawCounters(int attemptMugs);
// The top bar's level line and its three buttons. For saveNoticeSeconds
// after a failed save the level line gives way to text line 99.
constexpr double saveNoticeSeconds = 4.0;
// I_WallTime() of the last save that failed; negative when the last save worked.
extern double saveFailedAt;
// A notice that likewise takes the level line's place for a few seconds
// from noticeAt (I_WallTime(), set by the first frame that shows it): a
// --pack that is none.
extern std::string noticeLine;
extern double noticeAt;
void drawLevelLine();
// The steps the top bar shows: the play room sets them from the level it plays.
extern int topBarSteps;
// The top bar's steps, between the stars and the clock, cut to the room the
// clock's hours leave.
void drawStepCount();
constexpr int stepCountLeft = 344;
// Where the steps' room ends with the clock at play seconds.
int stepCountRoomEnd(int playSeconds);
// Text lines 99 and 100 on a dark band across the middle: a save failed as
// the game ends.
void drawSaveFailedPanel();
void drawTopBarButtons();
// The label of top-bar button i (0 help, 1 restart, 2 menu) on a button drawn at y.
void drawTopBarButtonLabel(int i, bool hot, int y);
// The keys button i names, for "{keys}" in its line (112 + i): the
// screens' room sets the namer once it has read the player's keys; until
// then, and while the keys are the defaults, these.
inline constexpr const char* topBarDefaultKeys[3] = {"I", "R", "M"};
extern std::string (*topBarKeysOf)(int i);
// Button i's label as drawn: its line with its keys, cut to the button.
std::string topBarButtonLabel(int i);
constexpr int topBarButtonRoom = 82;
// Level line, buttons and clock over a composed scene.
void drawTopBarRepeat(bool buttonsFirst);
// The fades, as states: the level darkened and smeared under a screen, the
// level faded in again after one.
std::unique_ptr<FrameState> screenTransition(const Board& board);
std::unique_ptr<FrameState> levelFade(const Board& board);
// The shutdown's fade to black over the last picture shown, 33 frames.
std::unique_ptr<FrameState> blackFade();
// The same darkening on the screen surface, with a rest after each frame.
std::unique_ptr<FrameState> darkening(double rest);
// The 8 x 8 sheet patch stretched black over the screen with alpha a.
void drawDarkeningLayer(int alpha);
