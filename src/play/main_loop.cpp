#include "play/main_loop.h"

#include <allegro5/allegro.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "board/frame_step.h"
#include "board/level_load.h"
#include "board/moves.h"
#include "board/rules.h"
#include "data/level_file.h"
#include "data/progress.h"
#include "draw/assets.h"
#include "draw/draw.h"
#include "draw/rule_pictures.h"
#include "draw/screen_surface.h"
#include "draw/sound_bank.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "platform/trace.h"
#include "play/arrow_keys.h"
#include "play/board_events.h"
#include "play/command_line.h"
#include "play/demo.h"
#include "play/editor.h"
#include "play/frame_rest.h"
#include "play/stuck_watch.h"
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

// An own level's load: its history is its own (undo.h), numbered 0.
void loadOwn(Level& level, const OwnRun& own) {
  loadLevelValue(level, &own.record);
  game.levelLoaded = true;
  noteLevelLoaded(0);
  Cell start = cellOf(level.board.playerX, level.board.playerY);
  I_Trace("load own %d %d", start.col, start.row);
}

// The steps the keeper started since the level's start: a step taken back,
// or a restart, takes its moves away with it. Those on past the door are
// no part of the way.
void recordMoves(const Level& level, const FrameEvents& events, bool wasEnding, OwnRun& own) {
  size_t steps = static_cast<size_t>(std::max(level.run.steps, 0));
  if (events.stepStarted && !demo.running && !wasEnding) own.moves.push_back(moveOfDir(level.run.moveDir));
  if (own.moves.size() > steps) own.moves.resize(steps);
}

void loadIfAsked(Level& level) {
  if (game.levelLoaded) return;
  bool inFile = game.currentLevel >= 1 && game.currentLevel <= game.levelCount;
  std::string record = inFile ? recordOfLevel(plainLevelLines, game.currentLevel) : std::string();
  loadLevelValue(level, inFile ? &record : nullptr);
  game.levelLoaded = true;
  noteLevelLoaded(game.currentLevel);
  Cell start = cellOf(level.board.playerX, level.board.playerY);
  I_Trace("load %d %d %d", game.currentLevel, start.col, start.row);
}

// The frame's rules on the clock as the platform's rests move it.
StepClock frameClock() {
  RestRule rule = I_RestRule();
  StepClock clock;
  clock.now = I_GetTime();
  clock.grain = rule.grain;
  clock.restsMove = rule.moves;
  return clock;
}

FrameInput heldInput() {
  FrameInput in;
  in.arrows = heldArrows();
  in.playClockHeld = playClockHeld();
  in.playClockLag = demo.playClockLag;
  return in;
}

// The state the step begins from is what a step taken back returns to. A
// demonstration's steps are not the player's; a dead keeper makes none.
void stepLevel(Level& level, FrameEvents& events) {
  LevelRun& run = level.run;
  bool mayStart = run.stepProgress == 0;
  bool kept = mayStart && !demo.running && !run.restartFade;
  Snapshot before{};
  if (kept) before = takeSnapshot(level);
  StepClock clock = frameClock();
  stepFrame(level, heldInput(), clock, events);
  if (kept && events.stepStarted) recordStep(before);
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
void drawDoor(const Level& level) {
  const LevelRun& run = level.run;
  drawDoorOpening(level.board, run.door);
  if (!run.door.present || !I_Drawing()) return;
  Point at = cellOrigin(run.door.col, run.door.row);
  al_draw_bitmap_region(assets.atlas, 83 * (run.door.kind - 40), 415, 82, 82, at.x, at.y, 0);
}

void drawPieces(const Level& level, const FrameEvents& events) {
  drawMovingThings(level.run);
  drawPlayer(level);
  drawDoor(level);
  if (events.secondCounted) ++(ownLevelScene.active ? ownLevelScene.seconds : progress.playSeconds);
  drawClock(490, 2);
}

// The level-end fade is over: the result, or a demonstration's end.
void endLevel(Level& level, ScreenStack& stack) {
  if (endDemoAtDoor(level)) return;
  stack.push(resultScreen(level.run.attemptMugs, stepsTakenBack(), level.run.steps), [] {
    clearHistory();
    game.levelLoaded = false;
    saveProgress();
  });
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
    drawStepCount();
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

// A frame of play, the state at the bottom of the stack: the frame's rules
// stepped at once, then what they met played in its order. Where a beat or
// a key opens a state over play, the frame stops there and goes on once that
// state has ended: its rests and pictures come in the order they always
// came, within the one loop of frames.
class PlayFrame : public FrameState {
 public:
  // goesOn: set false as the player quits. oneFrame: the state ends with its frame.
  PlayFrame(Level& level, bool& goesOn, bool oneFrame) : level_(level), goesOn_(goesOn), oneFrame_(oneFrame) {}
  // An own level: Escape, the menu and the door hand back to the caller.
  PlayFrame(Level& level, bool& goesOn, OwnRun& own) : level_(level), goesOn_(goesOn), oneFrame_(false), own_(&own) {}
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

  // True when a beat opened a state over play.
  bool playBeats(ScreenStack& stack);
  void playBeat(const FrameBeat& beat, ScreenStack& stack);

  // The first half of the frame, up to its beats.
  void stepRules(Level& level);
  void ownEnd(Level& level, ScreenStack& stack);

  Level& level_;
  bool& goesOn_;
  bool oneFrame_;
  OwnRun* own_ = nullptr;
  int resumeAt_ = 0;
  FrameEvents events_;
  size_t nextBeat_ = 0;
  bool handOver_ = false;
};

void PlayFrame::stepRules(Level& level) {
  pollInput();
  runDemoInput(level);
  if (own_ && !game.levelLoaded)
    loadOwn(level, *own_);
  else
    loadIfAsked(level);
  handleUndoKey(level);
  // The fade's counter as the step's board rules leave it: only the fades change it.
  handOver_ = mayHandOver(level.run);
  bool wasEnding = levelEnding(level.board);
  stepLevel(level, events_);
  if (own_) {
    recordMoves(level, events_, wasEnding, *own_);
  } else {
    watchStuck(level);
  }
  topBarSteps = stepsShown(level.run);
  nextBeat_ = 0;
}

// The door reached or the menu asked for: back to the caller, with what
// the door found. A restart stays in play.
void PlayFrame::ownEnd(Level& level, ScreenStack&) {
  if (clicked(hoverRestartButton)) restartLevel();
  bool menu = actionHeld(Action::menu) || clicked(hoverMenuButton);
  if (!own_->reachedDoor && !menu) return;
  own_->attemptMugs = level.run.attemptMugs;
  own_->steps = level.run.steps;
  own_->stepsTakenBack = stepsTakenBack();
  finish();
}

void PlayFrame::playBeat(const FrameBeat& beat, ScreenStack& stack) {
  using Kind = FrameBeat::Kind;
  switch (beat.kind) {
    case Kind::sound: playSound(beat.cue.sfx, beat.cue.gain, beat.cue.pan, beat.cue.speed); break;
    case Kind::rest: I_Rest(beat.seconds); break;
    case Kind::stepStart:
      I_Trace("step start %s %d %d", dirNames[int(beat.dir)], beat.cell.col, beat.cell.row);
      break;
    case Kind::stepEnd: I_Trace("step end %d %d", beat.cell.col, beat.cell.row); break;
    case Kind::waterSheet: drawWaterSheet(beat.value); break;
    case Kind::scene:
      if (handOver_) drawThisFrame();
      drawPlayScene(events_.scene);
      break;
    case Kind::beamSheets: drawBeamSheets(beat.value, beat.phase); break;
    case Kind::death:
      I_Trace("death %d %d", beat.cell.col, beat.cell.row);
      stack.push(deathPicture(events_.deathBoard, events_.death));
      break;
    case Kind::collect: drawCollectPictures(events_.collect); break;
    case Kind::jump: stack.push(jumpPicture(events_.jumpBoard, events_.jump, events_.jumpPose)); break;
    case Kind::pieces: drawPieces(level_, events_); break;
    case Kind::darken: drawDarkeningLayer(beat.value); break;
    case Kind::unload: game.levelLoaded = false; break;
  }
}

bool PlayFrame::playBeats(ScreenStack& stack) {
  while (nextBeat_ < events_.beats.size()) {
    playBeat(events_.beats[nextBeat_++], stack);
    if (&stack.top() != this) return true;
  }
  return false;
}

FrameEnd PlayFrame::tick(ScreenStack& stack) {
  Level& level = level_;
  switch (resumeAt_) {
    case 0:
      // The first start's card, over play, was closed.
      if (!goesOn_) return quit();
      restBeforeFrame(level);
      if (own_ && actionHeld(Action::quit)) {
        I_Trace("own leave escape");
        return quit();
      }
      if (endRequested()) {
        if (own_) own_->closed = true, playSession.quitRequested = true;
        return quit();
      }
      stepRules(level);
      [[fallthrough]];
    case 1:
      if (playBeats(stack)) {
        resumeAt_ = 1;
        return FrameEnd::none();
      }
      if (events_.levelEndOver && own_ && !endDemoAtDoor(level)) own_->reachedDoor = true;
      if (events_.levelEndOver && !own_) endLevel(level, stack);
      if (opened(stack, 2)) return FrameEnd::none();
      [[fallthrough]];
    case 2:
      handleRestartAndHelpKeys(stack);
      if (opened(stack, 3)) return FrameEnd::none();
      [[fallthrough]];
    case 3:
      drawTopBarAgain();
      drawDemoBanner();
      if (!own_) drawStuckLine();
      handleHelpKeyAndButton(stack);
      if (opened(stack, 4)) return FrameEnd::none();
      [[fallthrough]];
    case 4:
      if (own_) {
        ownEnd(level, stack);
        if (done()) return FrameEnd::none();
      } else {
        handleRestartAndMenuKeysAndButtons(stack);
      }
      if (opened(stack, 5)) return FrameEnd::none();
      [[fallthrough]];
    case 5:
      if (events_.endRest > 0) I_Rest(events_.endRest);
      if (!own_) afterLastLevel(stack);
      if (opened(stack, 6)) return FrameEnd::none();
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

void openHowToPlay(ScreenStack& stack, Level& level, bool& play, std::function<void()> thenPlay) {
  loadIfAsked(level);
  // The card is drawn once, over this frame's picture.
  drawThisFrame();
  drawPlayScene(level.board);
  drawPlayer(level);
  advanceDoorOpening(level.run.door);
  drawDoor(level);
  stack.push(howToPlayCard(play, switchScreen), [&level, &play, thenPlay = std::move(thenPlay)] {
    // The card's time is no time of play: the level starts when it goes.
    restartRunClocks(level.run, I_GetTime());
    if (play) thenPlay();
  });
}

void beginHeadlessRun(Level& level) {
  stopHintSearch();
  stopStuckWatch();
  demo = Demo{};
  resetHistory();
  playSession = PlaySession{};
  topBarSteps = 0;
  initLevelRun(level.run, I_GetTime());
}

void beginLevelRun(Level& level) {
  beginHeadlessRun(level);
  playSession.eventQueue = al_create_event_queue();
  watchDisplay();
}

// No search may outlive the level it searches.
void endLevelRun(Level&) {
  stopHintSearch();
  stopStuckWatch();
  if (playSession.eventQueue) al_destroy_event_queue(playSession.eventQueue);
  playSession = PlaySession{};
}

bool runFrame(Level& level) {
  bool goesOn = true;
  runScreen(std::make_unique<PlayFrame>(level, goesOn, true), level.board);
  return goesOn;
}

// What own play leaves of the campaign's as it was: its load, its
// demonstration (a search stopped) and its history; its stuck line, which
// the next step at rest checks again.
void runOwnFrames(Level& level, OwnRun& own) {
  stopHintSearch();
  stopStuckWatch();
  Demo campaignDemo = demo;
  bool campaignLoaded = game.levelLoaded;
  int campaignTopBar = topBarSteps;
  {
    HistoryAside aside;
    demo = Demo{};
    demo.ownLevel = true;
    game.levelLoaded = false;
    initLevelRun(level.run, I_GetTime());
    TraceScreen traced("own");
    bool goesOn = true;
    runScreen(std::make_unique<PlayFrame>(level, goesOn, own), level.board);
    stopHintSearch();
  }
  // The key that ended it has done its work: the screen under it must not see it.
  takeHeldInput();
  demo = campaignDemo;
  game.levelLoaded = campaignLoaded;
  topBarSteps = campaignTopBar;
}

namespace {

std::unique_ptr<FrameState> newLevelEditor() { return editorScreen(""); }

}  // namespace

int runGame() {
  startUp();
  beginLevelRun(playedLevel);
  editorScreenOf = newLevelEditor;
  if (editAsk.asked) {
    runScreen(editorScreen(editAsk.file));
  } else {
    // Play is the level's screen only once the first start's card has gone.
    std::optional<TraceScreen> traced;
    bool goesOn = true;
    ScreenStack stack(playedLevel.board);
    stack.push(std::make_unique<PlayFrame>(playedLevel, goesOn, false));
    if (firstStart)
      openHowToPlay(stack, playedLevel, goesOn, [&traced] { traced.emplace("level"); });
    else
      traced.emplace("level");
    runToEnd(stack);
  }
  endLevelRun(playedLevel);
  shutDown();
  return 0;
}
