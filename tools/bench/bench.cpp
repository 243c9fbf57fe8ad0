// Measures what one play frame costs against the cheapest frame there is:
// one 1024 x 768 picture copied to the display and shown, every frame drawn;
// then how closely the game keeps its pace in the real loop, with its real
// sleeps, on the game clock that skips the drawing of frames it cannot show
// in time: a step of the player against the 82 rests of 5 ms it is made of
// (step pace), and a result screen of 5 mugs from its start to the frame that
// shows its verdict against the sum of its rests (result pace), each once
// with a display that shows at once and once with one that waits for its
// 60 Hz refresh; and what taking a step back costs.
//
//   bench [level] [frames] [steps]
//   bench scaled [level] [frames]   (the play frame scaled to a full screen)
//   bench --busiest      (prints the number of the level taken without one)
//   bench --hint         (H from here: the search halfway along each stored
//                         solution, and the longest frame while one runs,
//                         as the game's own trace gives it)
//
// The game starts for real on a scratch copy of the built media; the player
// stands while the level's timed tiles run. Without a level the busiest of
// levels 21 to 50 is taken: the most kinds of water, beams and things, then
// the most such cells. The result screen runs on that level, or on the
// busiest one where the level has fewer than 5 mugs. Play and reference
// frames alternate, so both see the same load on the machine.
#include <allegro5/allegro.h>
#include <allegro5/allegro_opengl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "board/board.h"
#include "board/level_load.h"
#include "from_here.h"
#include "level_source.h"
#include "data/level_file.h"
#include "data/progress.h"
#include "data/solutions.h"
#include "draw/draw.h"
#include "draw/screen_surface.h"
#include "platform/display.h"
#include "platform/platform.h"
#include "platform/trace.h"
#include "play/background.h"
#include "play/demo.h"
#include "play/game.h"
#include "play/main_loop.h"
#include "play/ticker.h"
#include "play/undo.h"
#include "screens/result.h"
#include "solve/solve.h"
#include "solve/game_frames.h"
#include "solve/stuck.h"

namespace fs = std::filesystem;

// The bench plays the game's own level.
namespace {
Board& board = playedLevel.board;
int baseAt(Cell c) { return baseOn(board, c); }
int objectAt(Cell c) { return objectOn(board, c); }
void setBase(Cell c, int code) { setBaseOn(board, c, code); }
void setObject(Cell c, int code) { setObjectOn(board, c, code); }
}  // namespace

namespace {

using Clock = std::chrono::steady_clock;

struct ScratchDir {
  fs::path dir;
  fs::path oldCwd;

  ScratchDir() {
    oldCwd = fs::current_path();
    std::string pattern = (fs::temp_directory_path() / "mugcellar-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      std::perror("mkdtemp");
      std::exit(1);
    }
    dir = pattern;
    fs::copy(MUGCELLAR_MEDIA_DIR, dir / "media", fs::copy_options::recursive);
    fs::remove(dir / "media" / "settings.txt");  // a player's window size is no part of the measure
    // The figures are measured on the Polish texts whatever the machine's locale.
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    setenv("LANG", "pl_PL.UTF-8", 1);
    fs::current_path(dir);
  }
  ~ScratchDir() {
    std::error_code ec;
    fs::current_path(oldCwd, ec);
    fs::remove_all(dir, ec);
  }
};

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The driver may queue the drawing and do it later; wait until it is done so
// that a frame's work is not billed to the next one.
void finishDrawing() {
  using FinishFn = void (*)();
  static FinishFn finish = reinterpret_cast<FinishFn>(al_get_opengl_proc_address("glFinish"));
  if (finish) finish();
}

template <class F>
double timedMs(F&& f) {
  Clock::time_point t0 = Clock::now();
  f();
  finishDrawing();
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// A full-screen picture to copy: the level as it stands, in a bitmap of its own.
ALLEGRO_BITMAP* makeReferencePicture() {
  ALLEGRO_BITMAP* picture = al_create_bitmap(1024, 768);
  if (!picture) I_Error("cannot create the reference picture");
  al_set_target_bitmap(picture);
  drawPlayScene(board);
  targetPicture();
  return picture;
}

// Kinds (water, emitters, things) times 1000 plus cells of them.
int busyness() {
  bool water = false, beams = false, things = false;
  int cells = 0;
  for (int c = 0; c < boardCols; ++c)
    for (int r = 0; r < boardRows; ++r) {
      int b = baseAt({c, r}), o = objectAt({c, r});
      bool isWater = b == codeWater, isEmitter = b >= codeEmitterRight && b <= codeEmitterUp;
      water |= isWater;
      beams |= isEmitter;
      things |= isThing(o);
      cells += isWater + isEmitter + isThing(o);
    }
  return 1000 * (water + beams + things) + cells;
}

int busiestFullLevel() {
  int best = 21, bestScore = -1;
  for (int n = 21; n <= 50; ++n) {
    game.currentLevel = n;
    int col, row, kind;
    loadLevel(board, col, row, kind);
    if (int score = busyness(); score > bestScore) best = n, bestScore = score;
  }
  return best;
}

// An empty room inside a wall: the player walks to and fro in row 5 with
// nothing to push, collect or fall into.
void emptyRoom() {
  for (int c = 0; c < 13; ++c)
    for (int r = 0; r < 10; ++r) {
      bool edge = c == 0 || c == 12 || r == 0 || r == 9;
      setBase({c, r}, edge ? 21 : 0);
      setObject({c, r}, 0);
    }
  Point start = cellOrigin(1, 5);
  board.playerX = start.x;
  board.playerY = start.y;
}

// Wall-clock seconds of each step while an arrow key stays held; the key
// turns round at the walls.
std::vector<double> timeSteps(LevelRun& run, int steps) {
  emptyRoom();
  int key = ALLEGRO_KEY_RIGHT;
  I_SetKey(key, true);
  std::vector<double> times;
  Clock::time_point last = Clock::now();
  Point at{board.playerX, board.playerY};
  for (int frames = 0; static_cast<int>(times.size()) < steps + 1 && frames < 200 * (steps + 1); ++frames) {
    runFrame(playedLevel);
    Point now{board.playerX, board.playerY};
    if (run.stepProgress == 0 && now == at) {  // stopped by the wall
      I_SetKey(key, false);
      key = key == ALLEGRO_KEY_RIGHT ? ALLEGRO_KEY_LEFT : ALLEGRO_KEY_RIGHT;
      I_SetKey(key, true);
    }
    if (now != at && (now.x + 20) % cellSize == 0) {  // arrived on a cell
      Clock::time_point t = Clock::now();
      times.push_back(std::chrono::duration<double>(t - last).count());
      last = t;
    }
    at = now;
  }
  I_ReleaseAllKeys();
  // The first one began before the clock was read.
  if (!times.empty()) times.erase(times.begin());
  return times;
}

// The game as a player has it: real sleeps, and only the frames that can be
// shown in time drawn, on a display that shows at once or waits for its
// 60 Hz refresh. The frame costs ran the game clock ahead of the wall without
// sleeping; a wait sets it on the wall clock again.
void paceAsPlayed(bool atRefresh) {
  platform.sleepForReal = true;
  platform.drawEveryFrame = false;
  platform.slowDisplayToRefresh = atRefresh;
  I_WaitForInput(0);
}

// Every frame drawn and shown, without sleeping: for the frame costs.
void drawEveryFrameUnpaced() {
  platform.sleepForReal = false;
  platform.drawEveryFrame = true;
  platform.slowDisplayToRefresh = false;
}

// Inside a step each frame rests 4 ms plus 1 ms; 82 frames make a step.
constexpr double stepFloorSeconds = 82 * 0.005;

// The result screen wants a level of 5 mugs on the board.
void standOnFullLevel(int level) {
  if (mugsInLevel(level) >= 5) return;
  game.currentLevel = busiestFullLevel();
  int col, row, kind;
  loadLevel(board, col, row, kind);
}

struct ResultPace {
  int level;
  double wallSeconds;  // from the screen's start to the frame that shows the verdict
  double restSeconds;  // the game clock over the same span: the sum of the rests
  long frames, shown;
};

// A result screen of 5 mugs, run frame by frame as runResultScreen runs it,
// up to the first frame shown with the verdict on it; no key is held (Enter
// would leave it). The screen is not left: its fade and save are no part of
// the figure.
ResultPace timeResultScreen(bool atRefresh) {
  paceAsPlayed(atRefresh);
  I_ReleaseAllKeys();
  ResultPace pace{game.currentLevel, 0, 0, platform.flips, platform.shown};
  double restsFrom = I_GetTime();
  Clock::time_point wallFrom = Clock::now();
  ScreenScope scope;
  CloseWatch watch;
  ResultRun result = prepareResultScreen(board, 5);
  for (bool verdictShown = false; !verdictShown;) {
    // 5 mugs bring the verdict in about 6500 frames.
    if (result.frameNo > 20000) I_Error("the result screen showed no verdict in %d frames", result.frameNo);
    long shownBefore = platform.shown;
    if (runResultFrame(result, watch)) I_Error("the result screen was left before its verdict");
    verdictShown = result.phaseClock > result.verdictAt && platform.shown > shownBefore;
  }
  pace.wallSeconds = std::chrono::duration<double>(Clock::now() - wallFrom).count();
  pace.restSeconds = I_GetTime() - restsFrom;
  pace.frames = platform.flips - pace.frames;
  pace.shown = platform.shown - pace.shown;
  return pace;
}

void printResultPace(const ResultPace& pace, const char* suffix) {
  std::printf("result%s: level %d, 5 mugs, %ld frames (%ld shown), rests %.3f s, wall %.3f s\n", suffix, pace.level,
              pace.frames, pace.shown, pace.restSeconds, pace.wallSeconds);
  std::printf("result pace%s %.2f\n", suffix, pace.wallSeconds / pace.restSeconds);
}

struct UndoFigures {
  double takeBackMs;    // putting one step's state back
  double frameMs;       // the whole frame in which Z does it, drawing included
  size_t historyBytes;  // a full history of the level
};

// Z on a full history of the level as it stands: the step taken back alone,
// and the frame that does it, each pressed afresh.
UndoFigures timeUndo(LevelRun&, int presses) {
  clearHistory();
  Snapshot now = takeSnapshot(playedLevel);
  for (int i = 0; i < historyCap; ++i) recordStep(now);
  UndoFigures figures{0, 0, historyBytes()};
  std::vector<double> takeBack, frame;
  for (int i = 0; i < presses; ++i) takeBack.push_back(timedMs([&] { takeBackStep(playedLevel); }));
  for (int i = 0; i < presses; ++i) {
    I_SetKey(ALLEGRO_KEY_Z, true);
    frame.push_back(timedMs([&] { runFrame(playedLevel); }));
    I_SetKey(ALLEGRO_KEY_Z, false);
    runFrame(playedLevel);
  }
  clearHistory();
  figures.takeBackMs = median(takeBack);
  figures.frameMs = median(frame);
  return figures;
}

// F11 as the player presses it: down for a frame, then up.
void pressFullScreenKey(LevelRun&) {
  I_SetKey(ALLEGRO_KEY_F11, true);
  runFrame(playedLevel);
  I_SetKey(ALLEGRO_KEY_F11, false);
  runFrame(playedLevel);
}

// MB of resident memory each F11 adds for good, from the 5th press to the
// 50th: the first presses fill caches that later ones reuse.
double growthPerFullScreenToggle(LevelRun& run) {
  double afterFifth = 0;
  for (int press = 1; press <= 50; ++press) {
    pressFullScreenKey(run);
    for (int i = 0; i < 5; ++i) runFrame(playedLevel);
    if (press == 5) afterFifth = I_ResidentMegabytes();
  }
  return (I_ResidentMegabytes() - afterFifth) / 45;
}

// The play frame in a full-screen window on a larger screen, where each
// flip scales the picture, against the same reference frame in the plain
// window. The two need different displays, so they take turns in rounds.
int benchScaled(int level, int frames) {
  ScratchDir scratch;
  drawEveryFrameUnpaced();
  platform.injectedInput = true;
  startUp();
  game.currentLevel = level == 0 ? busiestFullLevel() : level;
  game.levelLoaded = false;
  LevelRun& run = playedLevel.run;
  run = LevelRun{};
  beginLevelRun(playedLevel);
  for (int i = 0; i < 30; ++i) runFrame(playedLevel);
  ALLEGRO_BITMAP* picture = makeReferencePicture();
  std::vector<double> scaled, reference;
  int width = 0, height = 0;
  const int rounds = 6;
  for (int round = 0; round < rounds; ++round) {
    for (int i = 0; i < frames / rounds; ++i)
      reference.push_back(timedMs([&] {
        al_draw_bitmap(picture, 0, 0, 0);
        I_FlipDisplay();
      }));
    pressFullScreenKey(run);
    width = displayWidth(), height = displayHeight();
    for (int i = 0; i < 10; ++i) runFrame(playedLevel);
    for (int i = 0; i < frames / rounds; ++i) scaled.push_back(timedMs([&] { runFrame(playedLevel); }));
    pressFullScreenKey(run);
    for (int i = 0; i < 10; ++i) runFrame(playedLevel);
  }
  al_destroy_bitmap(picture);
  endLevelRun(playedLevel);
  shutDown();
  double p = median(scaled), r = median(reference);
  std::printf("scaled: level %d, %d frames each, full screen %dx%d, picture %dx%d\n", game.currentLevel, frames, width,
              height, fitPicture(width, height).width, fitPicture(width, height).height);
  std::printf("scaled play frame median %.3f ms\n", p);
  std::printf("scaled reference frame median %.3f ms\n", r);
  std::printf("scaled frame-cost ratio %.2f\n", p / r);
  return 0;
}

// Seconds of the search from halfway along each level's stored solution, as
// H from here asks it; a level whose search finds no way is told on stderr.
std::vector<LevelSource> shippedLevels() {
  std::vector<LevelSource> levels;
  std::string error;
  if (!readLevelSet(MUGCELLAR_LEVEL_DIR, levels, error)) I_Error("%s", error.c_str());
  return levels;
}

std::vector<double> hintSeconds() {
  std::vector<LevelSource> levels = shippedLevels();
  std::string error;
  std::vector<double> seconds;
  const std::atomic<bool> goOn{false};
  for (const LevelSource& level : levels) {
    std::string moves, fault;
    if (!parseMoves(level.solution, moves, error)) I_Error("level %d: %s", level.number, error.c_str());
    SolveAsk ask = askAlong(level, moves, moves.size() / 2, fault);
    if (!fault.empty()) I_Error("level %d: %s", level.number, fault.c_str());
    Clock::time_point t0 = Clock::now();
    SolveAnswer answer = solveFrom(ask, goOn);
    seconds.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
    std::fprintf(stderr, "level %d: %.3f s, %zu positions, %s\n", level.number, seconds.back(), answer.positions,
                 wayFault(ask, answer).empty() ? "a way" : wayFault(ask, answer).c_str());
  }
  return seconds;
}

struct HintFrames {
  int level;
  double walkLongestMs;
  long frames;
  double searchSeconds;
};

// The game's own figure for its frames beside the search: the line its
// ticker traces as the search ends, the first such line of the run.
double longestFrameBesideMs(const std::string& tracePath) {
  std::ifstream in(tracePath);
  for (std::string line; std::getline(in, line);) {
    size_t at = line.find(" beside frames ");
    long frames = 0;
    double longest = 0;
    if (at != std::string::npos && std::sscanf(line.c_str() + at, " beside frames %ld longest %lf ms", &frames,
                                               &longest) == 2)
      return longest;
  }
  I_Error("the game's trace %s has no line of the frames beside the search", tracePath.c_str());
}

// The game as played, on the busiest level, while H from here searches from
// its start, until the answer comes.
HintFrames timeFramesWhileSearching() {
  paceAsPlayed(false);
  HintFrames figures{busiestFullLevel(), 0, 0, 0};
  game.currentLevel = figures.level;
  game.levelLoaded = false;
  beginLevelRun(playedLevel);
  for (int i = 0; i < 30; ++i) runFrame(playedLevel);
  playedLevel.run.steps = 1;  // as after a step: the search, not the stored solution
  I_SetKey(ALLEGRO_KEY_H, true);
  Clock::time_point t0 = Clock::now();
  runFrame(playedLevel);
  I_SetKey(ALLEGRO_KEY_H, false);
  if (!hintSearching()) I_Error("H started no search on level %d", figures.level);
  while (hintSearching()) {
    runFrame(playedLevel);
    ++figures.frames;
  }
  figures.searchSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
  // As many frames of the walk found, with no search beside them, under the same load.
  for (long i = 0; i < figures.frames && demo.running; ++i)
    figures.walkLongestMs = std::max(figures.walkLongestMs, timedMs([] { runFrame(playedLevel); }));
  if (demo.running) {
    I_SetKey(ALLEGRO_KEY_SPACE, true);
    runFrame(playedLevel);
    I_ReleaseAllKeys();
  }
  endLevelRun(playedLevel);
  return figures;
}

// Milliseconds from the cancel flag to the end of the search's thread, in
// the middle of a search through the game's frames (a trap level's start).
double cancelMs() {
  std::string fault;
  SolveAsk ask = askAlong(shippedLevels()[22], "", 0, fault);
  ask.maxPositions = 50'000'000;
  Background<SolveAnswer> search;
  search.start([ask](const std::atomic<bool>& cancel) { return solveFrom(ask, cancel); });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  double ms = timedMs([&] { search.stop(); });
  return ms;
}

int benchHint() {
  std::vector<double> seconds = hintSeconds();
  ScratchDir scratch;
  std::string tracePath = (scratch.dir / "trace.txt").string();
  setenv("MUGCELLAR_TRACE", tracePath.c_str(), 1);
  I_ResetTrace();
  platform.injectedInput = true;
  startUp();
  HintFrames frames = timeFramesWhileSearching();
  shutDown();
  std::printf("hint from mid-solution median s %.3f\n", median(seconds));
  std::printf("hint from mid-solution slowest s %.3f\n", *std::max_element(seconds.begin(), seconds.end()));
  std::printf("hint search on level %d: %.3f s, %ld frames\n", frames.level, frames.searchSeconds, frames.frames);
  std::printf("longest frame beside the hint search ms %.1f\n", longestFrameBesideMs(tracePath));
  std::printf("hint walk longest frame ms %.1f\n", frames.walkLongestMs);
  std::printf("hint cancel ms %.2f\n", cancelMs());
  return 0;
}

}  // namespace

// The check after a step, as play runs it, at a quarter, half and three
// quarters of each level's stored solution: where a player who is on the
// way stands, the check's common case.
struct StuckFigures {
  std::vector<double> ms;
  int unknown = 0;
};

StuckFigures timeStuckChecks() {
  StuckFigures figures;
  const std::atomic<bool> goOn{false};
  for (int level = 1; level <= game.levelCount; ++level) {
    const std::string& moves = solutionOf(level);
    GameFrames frames(recordOfLevel(plainLevelLines, level), gameClockGrain);
    StuckAsk ask;
    ask.clockGrain = gameClockGrain;
    for (size_t i = 0; i < moves.size(); ++i) {
      if (i > 0 && (4 * i / moves.size()) != (4 * (i - 1) / moves.size())) {
        ask.current = {frames.level(), frames.now()};
        StuckAnswer a;
        figures.ms.push_back(timedMs([&] { a = checkStuck(ask, goOn); }));
        figures.unknown += a.verdict != StuckVerdict::canBeWon;
      }
      ask.history.insert(ask.history.begin(), {frames.level(), frames.now()});
      if (frames.play(moves[i]) != GameFrames::Result::ok) break;
    }
  }
  return figures;
}

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--hint") return benchHint();
  if (argc > 1 && std::string(argv[1]) == "scaled") {
    int level = argc > 2 ? std::atoi(argv[2]) : 0;
    int frames = argc > 3 ? std::atoi(argv[3]) : 600;
    if (level < 0 || level > 50 || frames < 6) {
      std::fprintf(stderr, "usage: bench scaled [level 1..50, 0 for the busiest of 21..50] [frames]\n");
      return 2;
    }
    return benchScaled(level, frames);
  }
  // For the measurements from outside the game: the level this bench calls busiest.
  if (argc == 2 && std::string(argv[1]) == "--busiest") {
    ScratchDir scratch;
    platform.showFrames = false;
    startUp();
    std::printf("%d\n", busiestFullLevel());
    shutDown();
    return 0;
  }
  int level = argc > 1 ? std::atoi(argv[1]) : 0;
  int frames = argc > 2 ? std::atoi(argv[2]) : 600;
  int steps = argc > 3 ? std::atoi(argv[3]) : 24;
  if (level < 0 || level > 50 || frames < 1 || steps < 1) {
    std::fprintf(stderr, "usage: bench [level 1..50, 0 for the busiest of 21..50] [frames] [steps]\n");
    return 2;
  }

  ScratchDir scratch;
  drawEveryFrameUnpaced();
  platform.injectedInput = true;  // no key held: a stray key press must not move the player
  startUp();
  if (level == 0) level = busiestFullLevel();
  game.currentLevel = level;
  game.levelLoaded = false;

  LevelRun& run = playedLevel.run;
  run = LevelRun{};
  beginLevelRun(playedLevel);
  for (int i = 0; i < 30; ++i) runFrame(playedLevel);  // load the level, warm the caches
  ALLEGRO_BITMAP* picture = makeReferencePicture();

  std::vector<double> play, reference, scene;
  for (int i = 0; i < frames; ++i) {
    play.push_back(timedMs([&] { runFrame(playedLevel); }));
    scene.push_back(timedMs([&] { drawPlayScene(board); }));
    reference.push_back(timedMs([&] {
      al_draw_bitmap(picture, 0, 0, 0);
      I_FlipDisplay();
    }));
  }

  al_destroy_bitmap(picture);
  UndoFigures undo = timeUndo(run, 200);
  standOnFullLevel(level);
  ResultPace result = timeResultScreen(false), result60 = timeResultScreen(true);
  paceAsPlayed(false);
  std::vector<double> stepTimes = timeSteps(run, steps);
  paceAsPlayed(true);
  std::vector<double> stepTimes60 = timeSteps(run, steps);
  platform.drawEveryFrame = true;
  platform.slowDisplayToRefresh = false;
  double toggleGrowth = growthPerFullScreenToggle(run);
  StuckFigures stuck = timeStuckChecks();
  endLevelRun(playedLevel);
  shutDown();

  double p = median(play), r = median(reference);
  std::printf("level %d, %d frames each\n", level, frames);
  std::printf("play frame median %.3f ms\n", p);
  std::printf("scene drawing alone median %.3f ms\n", median(scene));
  std::printf("reference frame median %.3f ms\n", r);
  std::printf("frame-cost ratio %.2f\n", p / r);
  std::printf("undo ms %.4f\n", undo.takeBackMs);
  std::printf("undo frame median %.3f ms\n", undo.frameMs);
  std::printf("undo history of %d steps %zu kB\n", historyCap, undo.historyBytes / 1000);
  printResultPace(result, "");
  printResultPace(result60, " 60hz");
  if (stepTimes.empty() || stepTimes60.empty()) {
    std::printf("no step was made\n");
    return 1;
  }
  double step = median(stepTimes);
  std::printf("step median %.3f s over %zu steps (slowest %.3f s), floor %.3f s\n", step, stepTimes.size(),
              *std::max_element(stepTimes.begin(), stepTimes.end()), stepFloorSeconds);
  std::printf("step ratio %.2f\n", step / stepFloorSeconds);
  std::printf("step pace %.2f\n", step / stepFloorSeconds);
  std::printf("step pace 60hz %.2f\n", median(stepTimes60) / stepFloorSeconds);
  std::printf("rss growth per F11 %.3f\n", toggleGrowth);
  std::printf("stuck check: %zu positions along the levels' solutions, %d not known (traps, or the budget spent), "
              "slowest %.1f ms\n", stuck.ms.size(), stuck.unknown,
              stuck.ms.empty() ? 0.0 : *std::max_element(stuck.ms.begin(), stuck.ms.end()));
  std::printf("stuck check median ms %.2f\n", stuck.ms.empty() ? 0.0 : median(stuck.ms));
  return 0;
}
