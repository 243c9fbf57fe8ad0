#include "play/main_loop.h"

#include <allegro5/allegro.h>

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
#include "screens/controls.h"
#include "screens/saving.h"
#include "screens/screens.h"

PlaySession playSession{};

namespace {

constexpr int stepLength = 82;
constexpr const char* dirNames[] = {"none", "right", "left", "up", "down"};  // by Dir

constexpr int buttonTargets[] = {hoverHelpButton, hoverRestartButton, hoverMenuButton};

void watchDisplay() {
  if (playSession.eventQueue && gameDisplay())
    al_register_event_source(playSession.eventQueue, al_get_display_event_source(gameDisplay()));
}

// Escape is read on the state of the poll before this frame's, which may be
// the last poll of a screen that has just returned.
bool endRequested() {
  if (keyHeld(ALLEGRO_KEY_ESCAPE)) {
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

void loadIfAsked(LevelRun& run) {
  if (game.levelLoaded) return;
  // A level without a start (a damaged file) would leave the player where
  // the last level put it, at the game's start on the board's corner, which
  // ends the level at once and unlocks the next. Parked far off the board,
  // among walls, the player can neither move nor finish.
  board.playerX = board.playerY = 20 * cellSize;
  // loadLevel writes the door only when the level has one.
  int col = -1, row = -1, kind = -1;
  loadLevel(col, row, kind);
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
void readArrowsAndStep(LevelRun& run) {
  Cell from = cellOf(board.playerX, board.playerY);
  Snapshot before = takeSnapshot(run);
  handleArrows(run, heldArrows());
  playerStep(run);
  if (run.stepProgress == 0) return;
  I_Trace("step start %s %d %d", dirNames[int(run.moveDir)], from.col, from.row);
  // A demonstration's steps are not the player's; a dead keeper makes none.
  if (!demo.running && !run.restartFade) recordStep(before);
}

void advanceBoard(LevelRun& run) {
  if (run.stepProgress == 0)
    readArrowsAndStep(run);
  else
    playerStep(run);
  Cell to = cellOf(board.playerX, board.playerY);
  if (run.stepProgress == stepLength) I_Trace("step end %d %d", to.col, to.row);
  applyArrivalEffects(run);
  if (run.slide.active) runSlide(run.slide, run.stepProgress, run.carry.active ? run.carry.to : noCell);
  runWater(run.water);
  runTraps(run.traps);
}

// Whether a screen may open over this frame's picture: a key or button that
// opens one, a fade about to end in the result screen, the final screen, or
// Escape, whose shutdown fades this picture out. Such a frame is drawn whole,
// decided before it draws; erring towards yes only costs a frame drawn.
bool mayHandOver(const LevelRun& run) {
  return keyHeld(ALLEGRO_KEY_I) || keyHeld(ALLEGRO_KEY_M) || keyHeld(ALLEGRO_KEY_ESCAPE) ||
         clicked(hoverHelpButton) || clicked(hoverMenuButton) || run.fadeCounter >= fadeLength - 1 ||
         game.currentLevel > game.levelCount;
}

void runBoardEvents(LevelRun& run) {
  runBeams(run.beams, run.stepProgress, run.carry.active);
  runDeath(run);
  runCollecting(run.stepProgress, run.moveDir);
  runJump(run);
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

void drawPlayer(const LevelRun& run) {
  if (!I_Drawing()) return;
  al_draw_scaled_bitmap(assets.imageGs, 83 * run.animFrame, run.poseRow, 82, 82, board.playerX, board.playerY, 82, 82,
                        0);
}

// The door frame stays in front of a player standing in the doorway.
void drawDoor(LevelRun& run) {
  advanceDoorOpening(run.door);
  drawDoorOpening(run.door);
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

void runLevelEndFade(LevelRun& run) {
  if (!levelEnding()) return;
  if (++run.fadeCounter == 6) playSound(sfxLevelEnd, 0.8f, 0.0f, 1.0f);
  drawDarkeningLayer(3 * run.fadeCounter);
  I_Rest(0.005);
  if (run.fadeCounter > fadeLength) {
    if (endDemoAtDoor()) return;
    runResultScreen(run.attemptMugs, stepsTakenBack());
    clearHistory();
    game.levelLoaded = false;
    saveProgress();
  }
}

// A restart asked for is a fresh start: nothing to take back.
void restartLevel() {
  game.levelLoaded = false;
  clearHistory();
}

// The menu may load a level, even this one again.
void openMainMenu() {
  runMainMenu(playSession.quitRequested);
  if (!game.levelLoaded) clearHistory();
}

void handleRestartAndHelpKeys() {
  if (keyHeld(ALLEGRO_KEY_SPACE)) restartLevel();
  if (keyHeld(ALLEGRO_KEY_I)) runHelpScreen();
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

void handleKeysAndButtons() {
  if (keyHeld(ALLEGRO_KEY_I) || clicked(hoverHelpButton)) runHelpScreen();
  if (keyHeld(ALLEGRO_KEY_R) || clicked(hoverRestartButton)) restartLevel();
  if (keyHeld(ALLEGRO_KEY_M) || clicked(hoverMenuButton)) openMainMenu();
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

void afterLastLevel() {
  if (game.currentLevel <= game.levelCount) return;
  runFinalScreen();
  game.currentLevel = game.levelCount;
  levelFadeIn();
  openMainMenu();
}

void switchScreen() {
  toggleFullScreen();
  keepDisplayShape();
  watchDisplay();
}

// F11 acts once per press: held on, it would flip between the two.
void toggleOnF11() {
  bool pressed = keyHeld(ALLEGRO_KEY_F11) && !playSession.fullScreenKeyHeld;
  playSession.fullScreenKeyHeld = keyHeld(ALLEGRO_KEY_F11);
  if (pressed) switchScreen();
}

}  // namespace

bool showHowToPlay(LevelRun& run) {
  loadIfAsked(run);
  // The card is drawn once, over this frame's picture.
  drawThisFrame();
  drawPlayScene();
  drawPlayer(run);
  drawDoor(run);
  bool play = runHowToPlayCard(switchScreen);
  // The card's time is no time of play: the level starts when it goes.
  restartRunClocks(run, I_GetTime());
  return play;
}

void beginHeadlessRun(LevelRun& run) {
  demo = Demo{};
  resetHistory();
  playSession = PlaySession{};
  initLevelRun(run, I_GetTime());
}

void beginLevelRun(LevelRun& run) {
  beginHeadlessRun(run);
  playSession.eventQueue = al_create_event_queue();
  watchDisplay();
}

void endLevelRun(LevelRun&) {
  if (playSession.eventQueue) al_destroy_event_queue(playSession.eventQueue);
  playSession = PlaySession{};
}

bool runFrame(LevelRun& run) {
  restBeforeFrame(run);
  if (endRequested()) return false;
  pollInput();
  runDemoInput(run);
  loadIfAsked(run);
  handleUndoKey(run);
  advanceBoard(run);
  if (mayHandOver(run)) drawThisFrame();
  drawPlayScene();
  runBoardEvents(run);
  drawMovingThings(run);
  drawPlayer(run);
  drawDoor(run);
  countSeconds(run);
  runRestartFade(run);
  runLevelEndFade(run);
  handleRestartAndHelpKeys();
  drawTopBarAgain();
  drawDemoBanner();
  handleKeysAndButtons();
  endStep(run);
  afterLastLevel();
  if (playSession.quitRequested) {
    I_Trace("quit menu");
    return false;
  }
  toggleOnF11();
  I_FlipDisplay();
  I_Rest(0.001);
  return true;
}

int runGame() {
  startUp();
  LevelRun run{};
  beginLevelRun(run);
  if (firstStart ? showHowToPlay(run) : true) {
    TraceScreen traced("level");
    while (runFrame(run)) {
    }
  }
  endLevelRun(run);
  shutDown();
  return 0;
}
