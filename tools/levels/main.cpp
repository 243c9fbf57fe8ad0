// The level tool: builds the stored level file from the level sources, and
// checks, solves and measures the levels.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/level_file.h"
#include "from_here.h"
#include "level_check.h"
#include "level_jobs.h"
#include "level_rules.h"
#include "pack_commands.h"
#include "level_source.h"
#include "solver.h"

namespace {

// Returns 2 for a bad command line, apart from 1 for work that failed.
int usage() {
  std::fputs(
      "usage: levels build LEVEL_DIR OUT_FILE   encode the levels into the stored level file\n"
      "       levels solutions LEVEL_DIR OUT_FILE\n"
      "                                         the stored solutions, one line of moves per level\n"
      "       levels check LEVEL_DIR            check every level's form\n"
      "       levels solve LEVEL_DIR [N|N-M] [--store] [--threads N] [--times]\n"
      "                                         search the levels: shortest solution with all mugs,\n"
      "                                         best points; --store writes the star solution;\n"
      "                                         --threads: how many at once (one per core);\n"
      "                                         --times: each search's seconds, on stderr\n"
      "       levels verify LEVEL_DIR [N...] [--threads N]\n"
      "                                         replay every stored solution (or those of the\n"
      "                                         levels named), and search from ten places along\n"
      "                                         it as H from here does\n"
      "       levels stats LEVEL_DIR            a table of the levels' figures\n"
      "       levels pack LEVEL_DIR OUT_FILE    the levels as one pack of level texts\n"
      "       levels verify-pack PACK           play each level's proof of a pack (a file or a folder)\n"
      "       levels solve-pack PACK [--store]  search a proof for each level without one that holds;\n"
      "                                         --store writes them into the pack's files\n",
      stderr);
  return 2;
}

bool loadAll(const std::string& dir, std::vector<LevelSource>& levels) {
  std::string error;
  if (readLevelSet(dir, levels, error)) return true;
  std::fprintf(stderr, "levels: %s\n", error.c_str());
  return false;
}

// The stream state after the write catches both an open failure and a write failure.
bool writeOut(const std::string& out, const std::string& bytes) {
  std::ofstream file(out, std::ios::binary);
  file << bytes;
  if (file) return true;
  std::fprintf(stderr, "levels: cannot write %s\n", out.c_str());
  return false;
}

int build(const std::string& dir, const std::string& out) {
  std::vector<LevelSource> levels;
  if (!loadAll(dir, levels)) return 1;
  std::string bytes;
  for (const LevelSource& level : levels)
    for (const std::string& line : recordLines(level)) bytes += encodeLine(line) + "\r\n";
  return writeOut(out, bytes) ? 0 : 1;
}

int solutions(const std::string& dir, const std::string& out) {
  std::vector<LevelSource> levels;
  if (!loadAll(dir, levels)) return 1;
  std::string bytes;
  // One line per level, an empty one when there is no solution, so line n belongs to level n; the
  // first bad solution stops the command before anything is written.
  for (const LevelSource& level : levels) {
    std::string moves, error;
    if (!parseMoves(level.solution, moves, error)) {
      std::fprintf(stderr, "levels: level %d: %s\n", level.number, error.c_str());
      return 1;
    }
    bytes += moves + "\n";
  }
  return writeOut(out, bytes) ? 0 : 1;
}

bool checkOne(const LevelSource& level) {
  std::vector<std::string> problems = checkLevel(level);
  for (const std::string& p : problems) std::printf("level %d: %s\n", level.number, p.c_str());
  return problems.empty();
}

int check(const std::string& dir) {
  std::vector<LevelSource> levels;
  if (!loadAll(dir, levels)) return 1;
  int bad = 0;
  for (const LevelSource& level : levels) bad += !checkOne(level);
  std::printf("%d of %zu levels in good form\n", static_cast<int>(levels.size()) - bad, levels.size());
  return bad ? 1 : 0;
}

// What keeps a level from being shipped, as found by the search.
std::vector<std::string> solveFaults(const LevelSource& level, const SolveReport& r) {
  std::vector<std::string> faults;
  int threshold = starThreshold[level.number];
  if (!r.shortest.found) faults.push_back("cannot be finished with all mugs");
  // The best finish must reach the star threshold, or the star is out of reach.
  if (r.best.found && r.best.points < threshold) faults.push_back("the star cannot be won");
  // The star must ask for more than the shortest all-mug finish already scores.
  if (r.shortest.found && r.shortest.points >= threshold) faults.push_back("the shortest finish already wins the star");
  // bestPointsShort reaching the threshold means the star is won without every mug.
  if (r.bestPointsShort >= threshold) faults.push_back("the star can be won without all mugs");
  return faults;
}

// Takes a copy, so sorting leaves the caller's vector alone; an even count averages the middle
// two, so {4, 6, 8, 10} gives 7.0.
double median(std::vector<int> v) {
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

std::string joined(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ",") + n;
  // Names are joined with commas, and "-" stands for none.
  return out.empty() ? "-" : out;
}

// What the whole set must show: difficulty rising from the first ten
// levels to the last ten, and every mechanic used often enough to learn it.
struct SetTally {
  // The shortest steps of levels 1..10 and 41..50, compared by their medians in report.
  std::vector<int> firstTen, lastTen;
  std::vector<int> mechanicLevels = std::vector<int>(mechanicCount);

  void add(const LevelSource& level, const SolveReport& r) {
    std::vector<std::string> mech = mechanicsOf(level);
    for (int i = 0; i < mechanicCount; ++i)
      mechanicLevels[i] += std::find(mech.begin(), mech.end(), mechanicNames[i]) != mech.end();
    if (level.number <= 10) firstTen.push_back(r.shortest.steps);
    if (level.number >= 41) lastTen.push_back(r.shortest.steps);
  }

  int report() const {
    int faults = 0;
    double m1 = median(firstTen), m5 = median(lastTen);
    // The ratio prints 0 when the first median is not positive.
    std::printf("\nmedian shortest steps: levels 1..10 %.1f, levels 41..50 %.1f, ratio %.2f\n", m1, m5,
                m1 > 0 ? m5 / m1 : 0.0);
    std::printf("levels per mechanic:");
    for (int i = 0; i < mechanicCount; ++i) std::printf(" %s %d", mechanicNames[i], mechanicLevels[i]);
    std::printf("\n");
    // For example, a first-ten median of 10 needs a last-ten median of at least 25.
    if (m5 < 2.5 * m1) {
      std::printf("FAULT: the last ten levels are not 2.5 times as long as the first ten\n");
      ++faults;
    }
    for (int i = 0; i < mechanicCount; ++i)
      if (mechanicLevels[i] < 3) {
        std::printf("FAULT: %s appears in fewer than three levels\n", mechanicNames[i]);
        ++faults;
      }
    return faults;
  }
};

struct SolveRun {
  std::string which;  // a level or a range; empty: all
  bool store = false;
  // A level number or range as typed; parseRange checks it later in solve.
  int threads = defaultThreads();
  bool times = false;
};

void solveOne(const LevelSource& level, const SolveReport& r, const SolveRun& run, const std::string& dir,
              SetTally& tally, int& bad);

// "7" gives 7..7 and "21-30" gives 21..30. "30-21", "7-", "7x" and "0" are rejected, as is any
// trailing text, because the stream must end at eof.
bool parseRange(const std::string& text, int& first, int& last) {
  char dash = 0;
  std::istringstream in(text);
  if (!(in >> first)) return false;
  last = first;
  if (in >> dash && (dash != '-' || !(in >> last))) return false;
  return first >= 1 && last <= 50 && first <= last && in.eof();
}

// The searches run side by side; what they found is told in the levels' order.
int solve(const std::string& dir, const SolveRun& run) {
  std::vector<LevelSource> levels;
  if (!loadAll(dir, levels)) return 1;
  int first = 1, last = 50;
  if (!run.which.empty() && !parseRange(run.which, first, last)) {
    std::fprintf(stderr, "levels: '%s' is not a level number or range (1..50, e.g. 7 or 21-30)\n",
                 run.which.c_str());
    return 2;
  }
  std::vector<LevelSource> searched;
  // Only levels in good form are searched; searched and reports share one order, and k walks both.
  for (int n = first; n <= last; ++n)
    if (checkLevel(levels[n - 1]).empty()) searched.push_back(levels[n - 1]);
  std::vector<double> seconds;
  std::vector<SolveReport> reports = solveLevels(searched, run.threads, &seconds);
  int bad = 0;
  SetTally tally;
  size_t k = 0;
  for (int n = first; n <= last; ++n) {
    // A level in bad form prints its problems here and does not advance k, which keeps k in step
    // with reports.
    if (!checkOne(levels[n - 1])) {
      ++bad;
      continue;
    }
    if (run.times) std::fprintf(stderr, "level %d seconds %.3f\n", n, seconds[k]);
    solveOne(levels[n - 1], reports[k++], run, dir, tally, bad);
  }
  // The set-wide medians and mechanic counts only mean something over all 50 levels.
  if (first == 1 && last == 50) bad += tally.report();
  return bad ? 1 : 0;
}

// Rewrites the level file: the first "solution:" line is replaced and any later ones are dropped;
// with none, the line goes in right after "idea:".
bool storeSolution(const std::string& dir, int number, const std::string& moves) {
  char name[32];
  std::snprintf(name, sizeof name, "/%02d.txt", number);
  std::ifstream in(dir + name, std::ios::binary);
  std::string text, line, out;
  bool stored = false;
  while (std::getline(in, line)) {
    if (line.rfind("solution:", 0) == 0) {
      if (!stored) out += "solution: " + moves + "\n";
      stored = true;
      continue;
    }
    out += line + "\n";
    if (!stored && line.rfind("idea:", 0) == 0) {
      out += "solution: " + moves + "\n";
      stored = true;
    }
  }
  std::ofstream file(dir + name, std::ios::binary);
  file << out;
  return static_cast<bool>(file);
}

void solveOne(const LevelSource& level, const SolveReport& r, const SolveRun& run, const std::string& dir,
              SetTally& tally, int& bad) {
  tally.add(level, r);
  int threshold = starThreshold[level.number];
  std::printf("level %d \"%s\": %s%s, %zu positions\n", level.number, level.title.c_str(),
              r.timed ? "traps timed frame by frame" : "whole cells", r.complete ? "" : " (search cut short)",
              r.states);
  if (r.shortest.found) {
    std::printf("  all %d mugs: yes, shortest %d steps, %d pushes, %d waits, %d points: %s\n", r.shortest.mugs,
                r.shortest.steps, r.shortest.pushes, r.shortest.waits, r.shortest.points, r.shortest.moves.c_str());
    // This rounds (threshold - 50) / mugs up: a threshold of 110 with 4 mugs gives (60 + 3) / 4 =
    // 15, printed beside the free-cell counts as what the star needs.
    int mugs = mugsInLevel(level.number), needed = (threshold - 50 + mugs - 1) / mugs;
    std::printf("  best %d points (%d free cells, the star needs %d, the shortest leaves %d), star at %d: %s\n",
                r.best.points, r.best.freeCells, needed, r.shortest.freeCells, threshold,
                r.best.points >= threshold ? "won" : "not won");
    if (r.star.found)
      std::printf("  star in %d steps, %d pushes, %d waits: %s\n", r.star.steps, r.star.pushes, r.star.waits,
                  r.star.moves.c_str());
  } else {
    std::printf("  all mugs: no (at most %d)\n", r.mostMugs);
  }
  std::vector<std::string> faults = solveFaults(level, r);
  for (const std::string& f : faults) std::printf("  FAULT: %s\n", f.c_str());
  // A star solution is stored only with --store; a failed store is printed but does not add to
  // bad.
  if (run.store && r.star.found) {
    if (!storeSolution(dir, level.number, r.star.moves)) std::printf("  FAULT: cannot store the solution\n");
  }
  bad += !faults.empty();
}

// A player's timing differs from the walk's by a frame here and there; a
// solution must hold in the game's frames under all of these.
const ReplayTiming timings[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 5}, {2, 2, 11}};

std::string replayFault(const LevelSource& level, const std::string& moves, const ReplayTiming& timing,
                        Solution& end) {
  // A fresh game per timing, since GameFrames keeps its state in the game's globals.
  GameFrames replay = framesOf(level, timing);
  for (size_t i = 0; i < moves.size(); ++i) {
    GameFrames::Result r = replay.play(moves[i]);
    std::string where = "move " + std::to_string(i + 1) + " (" + moves[i] + ")";
    if (r == GameFrames::Result::noStep) return where + ": no step starts";
    if (r == GameFrames::Result::died) return where + ": the player dies";
    if (r == GameFrames::Result::jumpLoop) return where + ": jump pads throw the player round for ever";
    if (r == GameFrames::Result::finished) {
      // A finish before the last move is a fault even when the rest would not matter.
      if (i + 1 < moves.size()) return where + ": the level ends before the moves do";
      Board marked = replay.position().board;
      // Beam marks are rebuilt on a copy, so the free cells and points come from freshly marked
      // beams.
      clearBeamMarks(marked);
      markBeams(marked);
      end.mugs = replay.position().mugs;
      end.freeCells = freeCells(marked);
      end.points = pointsTarget(marked, end.mugs);
      return "";
    }
  }
  return "the moves end before the exit door";
}

// H from here at places along the stored solution: the way found from each
// reaches the door with every mug, played with the game's frames.
constexpr int placesFromHere = 10;

// For each place, askAlong replays the moves up to it; if that replay went wrong its fault is
// reported, otherwise the search runs from there and wayFault plays its answer.
std::vector<std::string> faultsFromHere(const LevelSource& level, const std::string& moves) {
  std::vector<std::string> faults;
  const std::atomic<bool> goOn{false};
  for (size_t walked : placesAlong(moves, placesFromHere)) {
    std::string fault;
    SolveAsk ask = askAlong(level, moves, walked, fault);
    if (fault.empty()) fault = wayFault(ask, solveFrom(ask, goOn));
    if (!fault.empty()) faults.push_back("after " + std::to_string(walked) + " moves: " + fault);
  }
  return faults;
}

// What a level's check found, told once every level is done.
struct Verified {
  bool ok = true;
  std::string text;
};

std::string levelLine(const LevelSource& level, const std::string& text) {
  return "level " + std::to_string(level.number) + ": " + text + "\n";
}

// Three checks run on the stored moves: the cell model, the game's frames under every timing, and
// H from here. Every failure adds a line, and a fully passing level gets one summary line instead.
Verified verifyOne(const LevelSource& level) {
  std::string moves, error;
  if (!parseMoves(level.solution, moves, error)) return {false, levelLine(level, "solution: " + error)};
  if (moves.empty()) return {false, levelLine(level, "no stored solution")};
  int threshold = starThreshold[level.number], mugs = mugsInLevel(level.number);
  PlayResult model = playMoves(level, moves);
  Verified v;
  auto fail = [&](const std::string& text) {
    v.text += levelLine(level, text);
    v.ok = false;
  };
  if (!model.fault.empty()) fail("in the model, " + model.fault);
  if (model.summary.mugs < mugs) fail("in the model, the solution takes " + std::to_string(model.summary.mugs) + " mugs");
  if (model.summary.points < threshold)
    fail("in the model, the solution scores " + std::to_string(model.summary.points) + " of " +
         std::to_string(threshold));
  for (const ReplayTiming& t : timings) {
    Solution end;
    std::string fault = replayFault(level, moves, t, end);
    std::string variant = "frame by frame (" + std::to_string(t.extraIdleFrames) + " idle, " +
                          std::to_string(t.extraWaitFrames) + " wait, " + std::to_string(t.startOffsetMs) + " ms), ";
    if (!fault.empty()) fail(variant + fault);
    else if (end.mugs < mugs || end.points < threshold || end.points != model.summary.points)
      fail(variant + "the finish scores " + std::to_string(end.points) + " with " + std::to_string(end.mugs) + " mugs");
  }
  for (const std::string& fault : faultsFromHere(level, moves)) fail("H from here, " + fault);
  if (v.ok)
    v.text = levelLine(level, std::to_string(moves.size()) + " moves, " + std::to_string(model.summary.mugs) +
                                  " mugs, " + std::to_string(model.summary.points) + " points (star " +
                                  std::to_string(threshold) + ")");
  return v;
}

// The levels are checked side by side and told in their order.
int verify(const std::string& dir, const std::vector<int>& which, int threads) {
  std::vector<LevelSource> all, levels;
  if (!loadAll(dir, all)) return 1;
  for (const LevelSource& level : all)
    if (which.empty() || std::find(which.begin(), which.end(), level.number) != which.end()) levels.push_back(level);
  std::vector<Verified> found(levels.size());
  auto trapLevel = [&levels](size_t i) { return levelHasTraps(levels[i]); };
  runJobs(levels.size(), threads, trapLevel, [&](size_t i) { found[i] = verifyOne(levels[i]); });
  int bad = 0;
  for (const Verified& v : found) {
    std::fputs(v.text.c_str(), stdout);
    bad += !v.ok;
  }
  std::printf("%d of %zu stored solutions hold\n", static_cast<int>(levels.size()) - bad, levels.size());
  return bad ? 1 : 0;
}

// Solves each level in turn on this thread; the flush after each row lets the table show as it
// grows.
int stats(const std::string& dir) {
  std::vector<LevelSource> levels;
  if (!loadAll(dir, levels)) return 1;
  SetTally tally;
  int bad = 0;
  std::printf("| level | steps | pushes | waits | positions | mechanics | best points | star at | shortest scores | "
              "star steps |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|---|\n");
  for (const LevelSource& level : levels) {
    if (!checkLevel(level).empty()) {
      std::printf("| %d | not in good form |\n", level.number);
      ++bad;
      continue;
    }
    SolveReport r = solveLevel(level);
    bad += !solveFaults(level, r).empty();
    tally.add(level, r);
    // A "+" after the position count marks a search cut short.
    std::printf("| %d | %d | %d | %d | %zu%s | %s | %d | %d | %d | %d |\n", level.number, r.shortest.steps,
                r.shortest.pushes, r.shortest.waits, r.states, r.complete ? "" : "+",
                joined(mechanicsOf(level)).c_str(), r.best.points, starThreshold[level.number], r.shortest.points,
                r.star.steps);
    std::fflush(stdout);
  }
  bad += tally.report();
  return bad ? 1 : 0;
}

bool parseThreads(const std::string& text, int& threads) {
  std::istringstream in(text);
  // The whole text must be one integer from 1 to 256.
  return in >> threads && in.eof() && threads >= 1 && threads <= 256;
}

// Arguments after the directory are either "--threads N" or single level numbers; a range such as
// "3-5" is refused here.
bool parseVerifyRun(const std::vector<std::string>& args, std::vector<int>& which, int& threads) {
  for (size_t i = 2; i < args.size(); ++i) {
    int first = 0, last = 0;
    if (args[i] == "--threads" && i + 1 < args.size() && parseThreads(args[i + 1], threads)) ++i;
    else if (parseRange(args[i], first, last) && first == last) which.push_back(first);
    else return false;
  }
  return true;
}

// Only one level or range is taken; a second one, or any unknown "--" option, fails and shows the
// usage.
bool parseSolveRun(const std::vector<std::string>& args, SolveRun& run) {
  for (size_t i = 2; i < args.size(); ++i) {
    if (args[i] == "--store") run.store = true;
    else if (args[i] == "--times") run.times = true;
    else if (args[i] == "--threads" && i + 1 < args.size() && parseThreads(args[i + 1], run.threads)) ++i;
    else if (run.which.empty() && args[i].rfind("--", 0) != 0) run.which = args[i];
    else return false;
  }
  return true;
}

}  // namespace

// Each command needs its exact argument count; anything else falls through to usage and exit code
// 2.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return usage();
  const std::string& command = args[0];
  if (command == "build" && args.size() == 3) return build(args[1], args[2]);
  if (command == "solutions" && args.size() == 3) return solutions(args[1], args[2]);
  if (command == "check" && args.size() == 2) return check(args[1]);
  if (command == "verify" && args.size() >= 2) {
    std::vector<int> which;
    int threads = defaultThreads();
    return parseVerifyRun(args, which, threads) ? verify(args[1], which, threads) : usage();
  }
  if (command == "stats" && args.size() == 2) return stats(args[1]);
  if (command == "pack" && args.size() == 3) return packOfLevels(args[1], args[2]);
  if (command == "verify-pack" && args.size() == 2) return verifyPack(args[1]);
  // The only third argument solve-pack takes is --store.
  if (command == "solve-pack" && (args.size() == 2 || (args.size() == 3 && args[2] == "--store")))
    return solvePack(args[1], args.size() == 3);
  if (command == "solve" && args.size() >= 2) {
    SolveRun run;
    return parseSolveRun(args, run) ? solve(args[1], run) : usage();
  }
  return usage();
}
