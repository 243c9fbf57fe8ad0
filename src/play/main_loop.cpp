#include "play/main_loop.h"

#include <allegro5/allegro.h>

#include <memory>

#include "board/level_load.h"
#include "board/moves.h"
#include "board/rules.h"
#include "data/progress.h"
#include "draw/assets.h"
#include "draw/draw.h"
#include "draw/screen_surface.h"
#include "draw/sound_bank.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "platform/trace.h"
#include "play/arrow_keys.h"
#include "play/board_events.h"
#include "play/demo.h"
#include "play/frame_rest.h"
#include "play/game.h"
#include "play/ticker.h"
#include "play/undo.h"
#include "screens/action_keys.h"
#include "screens/controls.h"
#include "screens/saving.h"
#include "screens/screens.h"

PlaySession playSession{};
Level playedLevel{};

namespace {

constexpr int stepLength = 82;
constexpr const char* dirNames[] = {"none", "right", "left", "up", "down"};  // by Dir

constexpr int buttonTargets[] = {hoverHelpButton, hoverRestartButton, hoverMenuButton};

void watchDisplay() {
  if (playSession.eventQueue && gameDisplay())
    al_register_event_source(playSession.eventQueue, al_get_display_event_source(gameDisplay()));
}

// The quit key is read on the state of the poll before this frame's, which may be
// the last poll of a screen that has just returned.
bool endRequested() {
  if (actionHeld(Action::quit)) {
    I_Trace("quit escape");
    return true;
  }
  if (I_QuitSignalled()) {
    I_Trace("quit signal");
    return true;
  }
  ALLEGRO_EVENT event;
  if (!I_NextEvent(playSession.eventQueue, &event) || event.type != ALLEGRO_EVENT_DISPLAY_CLOSE) return false;
  I_Trace("quit close");
  return true;
}

void loadIfAsked(Level& level) {
  if (game.levelLoaded) return;
  Board& board = level.board;
  LevelRun& run = level.run;
  // A level without a start (a damaged file) would leave the player where
  // the last level put it, at the game's start on the board's corner, which
  // ends the level at once and unlocks the next. Parked far off the board,
  // among walls, the player can neither move nor finish.
  board.playerX = board.playerY = 20 * cellSize;
  // loadLevel writes the door only when the level has one.
  int col = -1, row = -1, kind = -1;
  loadLevel(board, col, row, kind);
  run.door.present = kind != -1;
  if (run.door.present) {
    run.door.col = col;
    run.door.row = row;
    run.door.kind = kind;
  }
  game.levelLoaded = true;
  resetLevelRunForLoad(run);
  noteLevelLoaded(game.currentLevel);
  Cell start = cellOf(board.playerX, board.playerY);
  I_Trace("load %d %d %d", game.currentLevel, start.col, start.row);
}

// The state the step begins from is what a step taken back returns to.
void readArrowsAndStep(Level& level) {
  LevelRun& run = level.run;
  Cell from = cellOf(level.board.playerX, level.board.playerY);
  Snapshot before = takeSnapshot(level);
  handleArrows(level, heldArrows());
  playerStep(level);
  if (run.stepProgress == 0) return;
  I_Trace("step start %s %d %d", dirNames[int(run.moveDir)], from.col, from.row);
  // A demonstration's steps are not the player's; a dead keeper makes none.
  if (!demo.running && !run.restartFade) recordStep(before);
}

void advanceBoard(Level& level) {
  Board& board = level.board;
  LevelRun& run = level.run;
  if (run.stepProgress == 0)
    readArrowsAndStep(level);
  else
    playerStep(level);
  Cell to = cellOf(board.playerX, board.playerY);
  if (run.stepProgress == stepLength) I_Trace("step end %d %d", to.col, to.row);
  applyArrivalEffects(level);
  if (run.slide.active) runSlide(board, run.slide, run.stepProgress, run.carry.active ? run.carry.to : noCell);
  runWater(board, run.water);
  runTraps(board, run.traps);
}

// Whether a screen may open over this frame's picture: a key or button that
// opens one, a fade about to end in the result screen, the final screen, or
// Escape, whose shutdown fades this picture out. Such a frame is drawn whole,
// decided before it draws; erring towards yes only costs a frame drawn.
bool mayHandOver(const LevelRun& run) {
  return actionHeld(Action::help) || actionHeld(Action::menu) || actionHeld(Action::quit) ||
         clicked(hoverHelpButton) || clicked(hoverMenuButton) || run.fadeCounter >= fadeLength - 1 ||
         game.currentLevel > game.levelCount;
}

// A death's sequence is shown before the frame goes on to what the step
// collects and where it is thrown.
void runHazards(Level& level, ScreenStack& stack) {
  LevelRun& run = level.run;
  runBeams(level.board, run.beams, run.stepProgress, run.carry.active);
  runDeath(level, stack);
}

void runCollectingAndJump(Level& level, ScreenStack& stack) {
  LevelRun& run = level.run;
  runCollecting(level.board, run.stepProgress, run.moveDir);
  runJump(level, stack);
}

void drawMovingThings(const LevelRun& run) {
  if (!I_Drawing()) return;
  if (run.carry.active && run.stepProgress <= stepLength - 1) {
    Point src = objectPicture(run.carry.code);
    al_draw_bitmap_region(assets.imageGe, src.x, src.y, 92, 92, run.carry.x, run.carry.y, 0);
  }
  if (run.slide.active) {
    Point src = objectPicture(objSlider);
    al_draw_bitmap_region(assets.imageGe, src.x, src.y, 92, 92, run.slide.x, run.slide.y, 0);
  }
}

void drawPlayer(const Level& level) {
  if (!I_Drawing()) return;
  const Board& board = level.board;
  const LevelRun& run = level.run;
  al_draw_scaled_bitmap(assets.imageGs, 83 * run.animFrame, run.poseRow, 82, 82, board.playerX, board.playerY, 82, 82,
                        0);
}

// The door frame stays in front of a player standing in the doorway.
void drawDoor(Level& level) {
  LevelRun& run = level.run;
  advanceDoorOpening(run.door);
  drawDoorOpening(level.board, run.door);
  if (!run.door.present || !I_Drawing()) return;
  Point at = cellOrigin(run.door.col, run.door.row);
  al_draw_bitmap_region(assets.atlas, 83 * (run.door.kind - 40), 415, 82, 82, at.x, at.y, 0);
}

void countSeconds(LevelRun& run) {
  holdPlayClock(run);
  run.clockTicked = I_GetTime() >= run.secondClock + playSecond;
  if (run.clockTicked) {
    ++progress.playSeconds;
    run.secondClock = I_GetTime();
  }
  drawClock(490, 2);
}

void runRestartFade(LevelRun& run) {
  if (!run.restartFade) return;
  ++run.fadeCounter;
  I_Rest(0.001);
  drawDarkeningLayer(3 * run.fadeCounter);
  I_Rest(0.005);
  if (run.fadeCounter > fadeLength) {
    game.levelLoaded = false;
    run.fadeCounter = 0;
  }
}

void runLevelEndFade(Level& level, ScreenStack& stack) {
  LevelRun& run = level.run;
  if (!levelEnding(level.board)) return;
  if (++run.fadeCounter == 6) playSound(sfxLevelEnd, 0.8f, 0.0f, 1.0f);
  drawDarkeningLayer(3 * run.fadeCounter);
  I_Rest(0.005);
  if (run.fadeCounter > fadeLength) {
    if (endDemoAtDoor()) return;
    stack.push(resultScreen(run.attemptMugs, stepsTakenBack()), [] {
      clearHistory();
      game.levelLoaded = false;
      saveProgress();
    });
  }
}

// A restart asked for is a fresh start: nothing to take back.
void restartLevel() {
  game.levelLoaded = false;
  clearHistory();
}

// The menu may load a level, even this one again.
void openMainMenu(ScreenStack& stack) {
  stack.push(mainMenu(playSession.quitRequested), [] {
    if (!game.levelLoaded) clearHistory();
  });
}

void handleRestartAndHelpKeys(ScreenStack& stack) {
  if (actionHeld(Action::restart)) restartLevel();
  if (actionHeld(Action::help)) stack.push(helpScreen());
}

// The level line and the buttons stay above the player, the door and the effects.
void drawTopBarAgain() {
  if (!I_Drawing()) return;
  if (game.currentLevel <= game.levelCount) {
    drawLevelLine();
    drawTopBarButtons();
  }
  for (int i = 0; i < 3; ++i) {
    if (input.hoverTarget != buttonTargets[i]) continue;
    al_draw_bitmap_region(assets.atlas, 88 * i, 621, 88, 20, 660 + 88 * i, 5, 0);
    drawTopBarButtonLabel(i, true, 5);
  }
}

void handleHelpKeyAndButton(ScreenStack& stack) {
  if (actionHeld(Action::help) || clicked(hoverHelpButton)) stack.push(helpScreen());
}

void handleRestartAndMenuKeysAndButtons(ScreenStack& stack) {
  if (actionHeld(Action::restart) || clicked(hoverRestartButton)) restartLevel();
  if (actionHeld(Action::menu) || clicked(hoverMenuButton)) openMainMenu(stack);
}

void endStep(LevelRun& run) {
  if (run.stepProgress == stepLength) {
    run.stepProgress = 0;
    run.moveDir = Dir::none;
    run.carry.active = false;
  } else if (run.stepProgress > 0) {
    I_Rest(0.004);
  }
}

void afterLastLevel(ScreenStack& stack) {
  if (game.currentLevel <= game.levelCount) return;
  stack.push(finalScreen(), [&stack] {
    game.currentLevel = game.levelCount;
    stack.push(levelFade(stack.scene()), [&stack] { openMainMenu(stack); });
  });
}

void switchScreen() {
  toggleFullScreen();
  keepDisplayShape();
  watchDisplay();
}

// The full screen key acts once per press: held on, it would flip between the two.
void toggleOnF11() {
  bool held = actionHeld(Action::fullScreen);
  bool pressed = held && !playSession.fullScreenKeyHeld;
  playSession.fullScreenKeyHeld = held;
  if (pressed) switchScreen();
}

// A frame of play, the state at the bottom of the stack. Where a stretch of
// the frame opens a state over play, the frame stops there and goes on with
// the next stretch once that state has ended: its rests and pictures come in
// the order they always came, within the one loop of frames.
class PlayFrame : public FrameState {
 public:
  // goesOn: set false as the player quits. oneFrame: the state ends with its frame.
  PlayFrame(Level& level, bool& goesOn, bool oneFrame) : level_(level), goesOn_(goesOn), oneFrame_(oneFrame) {}
  FrameEnd tick(ScreenStack& stack) override;

 private:
  // A state was opened over play: the frame goes on at `next` once it has gone.
  bool opened(ScreenStack& stack, int next) {
    if (&stack.top() == this) return false;
    resumeAt_ = next;
    return true;
  }
  FrameEnd quit() {
    goesOn_ = false;
    finish();
    return FrameEnd::none();
  }

  Level& level_;
  bool& goesOn_;
  bool oneFrame_;
  int resumeAt_ = 0;
};

FrameEnd PlayFrame::tick(ScreenStack& stack) {
  Level& level = level_;
  LevelRun& run = level.run;
  switch (resumeAt_) {
    case 0:
      restBeforeFrame(level);
      if (endRequested()) return quit();
      pollInput();
      runDemoInput(level);
      loadIfAsked(level);
      handleUndoKey(level);
      advanceBoard(level);
      if (mayHandOver(run)) drawThisFrame();
      drawPlayScene(level.board);
      runHazards(level, stack);
      if (opened(stack, 1)) return FrameEnd::none();
      [[fallthrough]];
    case 1:
      runCollectingAndJump(level, stack);
      if (opened(stack, 2)) return FrameEnd::none();
      [[fallthrough]];
    case 2:
      drawMovingThings(run);
      drawPlayer(level);
      drawDoor(level);
      countSeconds(run);
      runRestartFade(run);
      runLevelEndFade(level, stack);
      if (opened(stack, 3)) return FrameEnd::none();
      [[fallthrough]];
    case 3:
      handleRestartAndHelpKeys(stack);
      if (opened(stack, 4)) return FrameEnd::none();
      [[fallthrough]];
    case 4:
      drawTopBarAgain();
      drawDemoBanner();
      handleHelpKeyAndButton(stack);
      if (opened(stack, 5)) return FrameEnd::none();
      [[fallthrough]];
    case 5:
      handleRestartAndMenuKeysAndButtons(stack);
      if (opened(stack, 6)) return FrameEnd::none();
      [[fallthrough]];
    case 6:
      endStep(run);
      afterLastLevel(stack);
      if (opened(stack, 7)) return FrameEnd::none();
  }
  resumeAt_ = 0;
  if (playSession.quitRequested) {
    I_Trace("quit menu");
    return quit();
  }
  toggleOnF11();
  if (oneFrame_) finish();
  return FrameEnd::backBufferThenRest(0.001);
}

}  // namespace

bool showHowToPlay(Level& level) {
  loadIfAsked(level);
  // The card is drawn once, over this frame's picture.
  drawThisFrame();
  drawPlayScene(level.board);
  drawPlayer(level);
  drawDoor(level);
  bool play = runHowToPlayCard(switchScreen);
  // The card's time is no time of play: the level starts when it goes.
  restartRunClocks(level.run, I_GetTime());
  return play;
}

void beginHeadlessRun(Level& level) {
  demo = Demo{};
  resetHistory();
  playSession = PlaySession{};
  initLevelRun(level.run, I_GetTime());
}

void beginLevelRun(Level& level) {
  beginHeadlessRun(level);
  playSession.eventQueue = al_create_event_queue();
  watchDisplay();
}

void endLevelRun(Level&) {
  if (playSession.eventQueue) al_destroy_event_queue(playSession.eventQueue);
  playSession = PlaySession{};
}

bool runFrame(Level& level) {
  bool goesOn = true;
  runScreen(std::make_unique<PlayFrame>(level, goesOn, true), level.board);
  return goesOn;
}

int runGame() {
  startUp();
  beginLevelRun(playedLevel);
  if (firstStart ? showHowToPlay(playedLevel) : true) {
    TraceScreen traced("level");
    bool goesOn = true;
    runScreen(std::make_unique<PlayFrame>(playedLevel, goesOn, false), playedLevel.board);
  }
  endLevelRun(playedLevel);
  shutDown();
  return 0;
}
