#include "play/stuck_watch.h"

#include <allegro5/allegro.h>

#include <cstdint>
#include <vector>

#include "data/progress.h"
#include "data/settings.h"
#include "data/text_lines.h"
#include "draw/assets.h"
#include "draw/text_line.h"
#include "platform/platform.h"
#include "platform/trace.h"
#include "play/background.h"
#include "play/demo.h"
#include "play/undo.h"
#include "screens/screen_kit.h"
#include "solve/solve.h"

namespace {

// The position the last check was started for.
struct Seen {
  bool valid = false;
  uint64_t board = 0;
  int kept = 0;       // steps in the history
  int takenBack = 0;  // steps taken back since the history was cleared
};

struct Watch {
  Background<StuckAnswer> check;
  Seen seen;
  StuckLine line;
};

Watch watch;

uint64_t boardHash(const Board& b) {
  uint64_t h = 1469598103934665603ULL;
  auto mix = [&h](int32_t v) { h = (h ^ static_cast<uint32_t>(v)) * 1099511628211ULL; };
  for (int i = 0; i < layerSize; ++i) {
    mix(b.baseLayer[i]);
    mix(b.objectLayer[i]);
  }
  mix(b.playerX);
  mix(b.playerY);
  return h;
}

void show(StuckLine line) {
  if (line.verdict == watch.line.verdict && line.stepsBack == watch.line.stepsBack) return;
  bool was = watch.line.shown();
  watch.line = line;
  if (line.verdict == StuckVerdict::stepsBack) I_Trace("stuck %d", line.stepsBack);
  if (line.verdict == StuckVerdict::restart) I_Trace("stuck restart");
  if (was && !line.shown()) I_Trace("stuck gone");
}

// A step on from a lost position leaves it lost, one step further from the
// one named; a step taken back comes one nearer. Anything else waits for
// the check.
StuckLine carriedOver(const Seen& before, const Seen& now) {
  StuckLine line = watch.line;
  if (!line.shown() || !before.valid) return {};
  int kept = now.kept - before.kept, back = now.takenBack - before.takenBack;
  bool stepOn = kept == 1 && back == 0, stepBack = kept == -1 && back == 1;
  if (!stepOn && !stepBack) return {};
  if (line.verdict == StuckVerdict::stepsBack) line.stepsBack += stepOn ? 1 : -1;
  if (line.verdict == StuckVerdict::stepsBack && line.stepsBack == 0) return {};
  return line;
}

void startCheck(const Level& level) {
  StuckAsk ask;
  ask.current = {level, I_GetTime()};
  for (const Snapshot& s : newestSteps(historyCap)) ask.history.push_back({{s.board, s.run}, s.takenAt});
  ask.clockGrain = I_RestRule().grain;
  watch.check.start([ask = std::move(ask)](const std::atomic<bool>& cancel) { return checkStuck(ask, cancel); });
}

bool watched() {
  return settings.warnStuck && !demo.running && game.levelLoaded && game.currentLevel >= 1 &&
         game.currentLevel <= game.levelCount;
}

}  // namespace

void watchStuck(const Level& level) {
  if (!watched()) {
    stopStuckWatch();
    return;
  }
  // Not known keeps what was carried over from the line before.
  if (std::optional<StuckAnswer> a = watch.check.take(); a && a->verdict != StuckVerdict::unknown)
    show({a->verdict, a->stepsBack});
  if (!searchable(level)) {
    // The position it was started for is gone.
    if (watch.check.busy()) watch.check.stop();
    // The reload after a death is the level's start, no step on.
    if (level.run.restartFade) stopStuckWatch();
    return;
  }
  Seen now{true, boardHash(level.board), stepsInHistory(), stepsTakenBack()};
  if (watch.seen.valid && now.board == watch.seen.board && now.kept == watch.seen.kept &&
      now.takenBack == watch.seen.takenBack)
    return;
  show(carriedOver(watch.seen, now));
  watch.seen = now;
  // A level as loaded is no position the player made: the stored levels are
  // proven from their starts.
  if (now.kept == 0 && now.takenBack == 0) return;
  startCheck(level);
}

void drawStuckLine() {
  if (!watch.line.shown() || !I_Drawing()) return;
  drawSheetPatch(0, 585, 5, 5, stuckPanelLeft, 716, stuckPanelRight - stuckPanelLeft, 34);
  if (watch.line.verdict == StuckVerdict::stepsBack)
    drawTextLine(assets.fontRegular20, al_map_rgb(240, 200, 90), 512, 722, ALLEGRO_ALIGN_CENTRE, textStuckStepsBack,
                 {watch.line.stepsBack});
  else
    drawTextLine(assets.fontRegular20, al_map_rgb(240, 200, 90), 512, 722, ALLEGRO_ALIGN_CENTRE, textStuckRestart);
}

const StuckLine& stuckLine() { return watch.line; }

bool stuckCheckRunning() { return watch.check.busy(); }

void stopStuckWatch() {
  watch.check.stop();
  show({});
  watch.seen = {};
}
