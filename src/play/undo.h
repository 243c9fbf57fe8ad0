// Taking steps back. The state each step begins from is kept as one value;
// Z or Backspace puts the last one back, also after the step that killed the
// keeper. The rules never hear of it: they only find the board and the level
// run as they were.
#pragma once

#include <cstddef>
#include <vector>

#include "board/board.h"
#include "board/level_run.h"

// Steps kept per level; past it the oldest goes.
inline constexpr int historyCap = 1000;
// A held key takes a step back this often.
inline constexpr double undoRepeat = 0.25;

// The state a step begins from, and when it was taken.
struct Snapshot {
  Board board;
  LevelRun run;
  double takenAt;
};

Snapshot takeSnapshot(const Level& level);
// Puts the board and the level run back as the snapshot holds them. The play
// clock, the display's queue and the key latches stay as they are now; each
// timed rule's clock moves on by the time since the snapshot, so every cycle
// (traps, water, beams, a slider's tick) is exactly as far into its period as
// it was then.
void restoreSnapshot(const Snapshot& snapshot, Level& level);

// The level's history.
void recordStep(const Snapshot& snapshot);
// False when there is nothing to take back.
bool takeBackStep(Level& level);
void clearHistory();
// A new game: nothing kept and no key down.
void resetHistory();
int stepsInHistory();
// The states the kept steps began from, newest first, at most count of them.
std::vector<Snapshot> newestSteps(size_t count);
// Steps taken back since the history was last cleared: the result screen
// shows them.
int stepsTakenBack();
// Bytes the history holds now.
size_t historyBytes();

// A level played over the campaign's keeps a history of its own: the
// campaign's is set aside while it lasts, keys and all, and comes back whole.
class HistoryAside {
 public:
  HistoryAside();
  ~HistoryAside();
  HistoryAside(const HistoryAside&) = delete;
  HistoryAside& operator=(const HistoryAside&) = delete;
};

// A level was loaded: a level other than the history's starts a new one.
void noteLevelLoaded(int level);

// Z or Backspace, in a frame after the poll: takes a step back when the
// board is at rest or the keeper has just died, at once on a press and
// every undoRepeat seconds while the key stays held.
void handleUndoKey(Level& level);
