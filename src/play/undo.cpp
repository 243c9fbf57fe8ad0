#include "play/undo.h"

#include <array>

#include <cstdint>
#include <deque>
#include <limits>
#include <memory>

#include "data/progress.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "platform/trace.h"
#include "play/demo.h"
#include "screens/action_keys.h"

namespace {

// The clocks of the timed rules. The play clock is not among them: the time
// played goes on counting through every step taken back.
void moveRuleClocks(LevelRun& run, double by) {
  for (double* clock : {&run.playerClock, &run.slide.clock, &run.water.clock, &run.traps.clock, &run.beams.clock})
    *clock += by;
}

// A level's codes fit a byte, which keeps a thousand steps in about half a
// megabyte. A damaged level's code that does not fit keeps the whole board.
struct StoredStep {
  LevelRun run;
  double takenAt;
  int32_t playerX, playerY;
  int8_t base[layerSize];
  int8_t object[layerSize];
  std::unique_ptr<Board> wholeBoard;
};

bool fitsByte(int32_t code) {
  return code >= std::numeric_limits<int8_t>::min() && code <= std::numeric_limits<int8_t>::max();
}

StoredStep pack(const Snapshot& s) {
  StoredStep step{s.run, s.takenAt, s.board.playerX, s.board.playerY, {}, {}, nullptr};
  for (int i = 0; i < layerSize; ++i) {
    int32_t b = s.board.baseLayer[i], o = s.board.objectLayer[i];
    if (!fitsByte(b) || !fitsByte(o)) {
      step.wholeBoard = std::make_unique<Board>(s.board);
      return step;
    }
    step.base[i] = static_cast<int8_t>(b);
    step.object[i] = static_cast<int8_t>(o);
  }
  return step;
}

Snapshot unpack(const StoredStep& step) {
  Snapshot s{{}, step.run, step.takenAt};
  if (step.wholeBoard) {
    s.board = *step.wholeBoard;
    return s;
  }
  for (int i = 0; i < layerSize; ++i) {
    s.board.baseLayer[i] = step.base[i];
    s.board.objectLayer[i] = step.object[i];
  }
  s.board.playerX = step.playerX;
  s.board.playerY = step.playerY;
  return s;
}

struct History {
  std::deque<StoredStep> steps;
  int level = 0;
  int takenBack = 0;
  std::array<bool, keysPerAction> keysDown{};  // the undo keys as the last frame's test found them
  bool buttonDown = false;                     // the pad's undo button likewise
  double lastUndoAt = 0;  // when the held key last took a step back
};

History history;
std::deque<History> setAside;  // the histories of the levels played under this one

// True when the key or button has gone down since the last test.
bool newlyDown(bool down, bool& wasDown) {
  bool pressed = down && !wasDown;
  wasDown = down;
  return pressed;
}

// At rest, or dead: a death is taken back in its fade or after the reload.
bool undoAllowed(const Level& level) {
  if (demo.running || !game.levelLoaded || game.currentLevel > game.levelCount) return false;
  const LevelRun& run = level.run;
  if (run.restartFade) return true;
  return run.stepProgress == 0 && !run.slide.active && !levelEnding(level.board);
}

}  // namespace

Snapshot takeSnapshot(const Level& level) { return {level.board, level.run, I_GetTime()}; }

void restoreSnapshot(const Snapshot& snapshot, Level& level) {
  LevelRun& run = level.run;
  LevelRun now = run;
  run = snapshot.run;
  // The play clock goes on as it is now.
  run.clockTicked = now.clockTicked;
  run.secondClock = now.secondClock;
  moveRuleClocks(run, I_GetTime() - snapshot.takenAt);
  level.board = snapshot.board;
}

void recordStep(const Snapshot& snapshot) {
  if (static_cast<int>(history.steps.size()) >= historyCap) history.steps.pop_front();
  history.steps.push_back(pack(snapshot));
}

bool takeBackStep(Level& level) {
  if (history.steps.empty()) return false;
  restoreSnapshot(unpack(history.steps.back()), level);
  history.steps.pop_back();
  ++history.takenBack;
  return true;
}

void clearHistory() {
  history.steps.clear();
  history.takenBack = 0;
}

void resetHistory() { history = History{}; }

int stepsInHistory() { return static_cast<int>(history.steps.size()); }

std::vector<Snapshot> newestSteps(size_t count) {
  std::vector<Snapshot> steps;
  for (auto it = history.steps.rbegin(); it != history.steps.rend() && steps.size() < count; ++it)
    steps.push_back(unpack(*it));
  return steps;
}

int stepsTakenBack() { return history.takenBack; }

size_t historyBytes() {
  size_t bytes = history.steps.size() * sizeof(StoredStep);
  for (const StoredStep& step : history.steps)
    if (step.wholeBoard) bytes += sizeof(Board);
  return bytes;
}

HistoryAside::HistoryAside() {
  setAside.push_back(std::move(history));
  history = History{};
}

HistoryAside::~HistoryAside() {
  history = std::move(setAside.back());
  setAside.pop_back();
}

void noteLevelLoaded(int level) {
  if (level != history.level) clearHistory();
  history.level = level;
}

void handleUndoKey(Level& level) {
  bool pressed = false, held = false;
  for (int i = 0; i < keysPerAction; ++i) {
    int key = keyBindings.keys[int(Action::undo)][i];
    pressed = newlyDown(key && keyHeld(key), history.keysDown[i]) || pressed;
    held = held || history.keysDown[i];
  }
  pressed = newlyDown(padActionHeld(PadAction::undo), history.buttonDown) || pressed;
  held = held || history.buttonDown;
  if (!held || !undoAllowed(level)) return;
  double now = I_GetTime();
  if (!pressed && now < history.lastUndoAt + undoRepeat) return;
  if (!takeBackStep(level)) return;
  history.lastUndoAt = now;
  Cell at = cellOf(level.board.playerX, level.board.playerY);
  I_Trace("undo %d %d", at.col, at.row);
}
