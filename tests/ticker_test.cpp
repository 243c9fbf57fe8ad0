// The ticker runs the state on top, a frame at a time; a screen that ends by
// opening another keeps its scope until that one ends, and one that opens
// another over itself goes on once it ends, after what it asked to be done
// as that one left.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "draw/frame_state.h"
#include "platform/platform.h"
#include "platform/trace.h"
#include "play/background.h"
#include "play/main_loop.h"
#include "play/ticker.h"
#include "support/test_env.h"

namespace {

std::vector<std::string> happened;
ScreenStack* openOverPlay = nullptr;  // the stack the case runs on

// Runs `frames` frames of 10 ms; at frame `opensAt` (1 first) it opens
// `next`, ending itself there when `endsOpening`.
class Scripted : public FrameState {
 public:
  Scripted(std::string name, int frames, int opensAt = 0, std::unique_ptr<FrameState> next = {},
           bool endsOpening = false, std::function<void()> thenDo = {})
      : name_(std::move(name)),
        frames_(frames),
        opensAt_(opensAt),
        next_(std::move(next)),
        endsOpening_(endsOpening),
        thenDo_(std::move(thenDo)) {}
  ~Scripted() override { happened.push_back("leave " + name_); }

  FrameEnd tick(ScreenStack& stack) override {
    ++frame_;
    happened.push_back(name_ + " " + std::to_string(frame_));
    if (frame_ == opensAt_) {
      if (endsOpening_) finish();
      stack.push(std::move(next_), std::move(thenDo_));
      return FrameEnd::none();
    }
    if (frame_ == frames_) finish();
    return FrameEnd::restOnly(0.01);
  }

 private:
  std::string name_;
  int frames_, frame_ = 0, opensAt_;
  std::unique_ptr<FrameState> next_;
  bool endsOpening_;
  std::function<void()> thenDo_;
};

// A screen whose entry opens a fade first, as the menu does.
class OpensOnEntry : public Scripted {
 public:
  OpensOnEntry() : Scripted("menu", 1) {}
  void enter(ScreenStack& stack) override { stack.push(std::make_unique<Scripted>("fade", 2)); }
};

TEST(Ticker, RunsStatesInTheOrderTheyOpenAndEndsEachAsItAsks) {
  struct Case {
    const char* name;
    std::unique_ptr<FrameState> (*make)();
    std::vector<std::string> expected;
    double rested;  // seconds the frames rested, in all
  } cases[] = {
      {"ends by opening another: its scope lasts until that one ends",
       []() -> std::unique_ptr<FrameState> {
         return std::make_unique<Scripted>("menu", 5, 2, std::make_unique<Scripted>("grid", 2), true);
       },
       {"menu 1", "menu 2", "grid 1", "grid 2", "leave grid", "leave menu"},
       0.03},
      {"opens one over itself: goes on once it ends",
       []() -> std::unique_ptr<FrameState> {
         return std::make_unique<Scripted>("menu", 3, 2, std::make_unique<Scripted>("release", 1));
       },
       {"menu 1", "menu 2", "release 1", "leave release", "menu 3", "leave menu"},
       0.03},
      {"what the opener does once the state has gone comes after its scope, before the next frame",
       []() -> std::unique_ptr<FrameState> {
         return std::make_unique<Scripted>("play", 2, 1, std::make_unique<Scripted>("result", 2), false,
                                           [] { happened.push_back("save"); });
       },
       {"play 1", "result 1", "result 2", "leave result", "save", "play 2", "leave play"},
       0.03},
      {"what it does may open the next state: the opener waits for that one too",
       []() -> std::unique_ptr<FrameState> {
         return std::make_unique<Scripted>("play", 2, 1, std::make_unique<Scripted>("final", 1), false, [] {
           happened.push_back("back to the last level");
           openOverPlay->push(std::make_unique<Scripted>("fade", 1));
         });
       },
       {"play 1", "final 1", "leave final", "back to the last level", "fade 1", "leave fade", "play 2", "leave play"},
       0.03},
      {"opens one on entry: that one runs first",
       []() -> std::unique_ptr<FrameState> { return std::make_unique<OpensOnEntry>(); },
       {"fade 1", "fade 2", "leave fade", "menu 1", "leave menu"},
       0.03},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    usePlatformForTests();
    happened.clear();
    double start = I_GetTime();
    ScreenStack stack(playedLevel.board);
    openOverPlay = &stack;
    stack.push(c.make());
    runToEnd(stack);
    EXPECT_EQ(happened, c.expected);
    EXPECT_NEAR(I_GetTime() - start, c.rested, 1e-9);
  }
}

// Two pieces of work beside the game, run as a script says, a frame at a
// time: each piece waits until its frame lets it end.
enum class Beside { none, start0, start1, take0, take1, stop0 };
struct ScriptedFrame {
  double rest;
  Beside does = Beside::none;
};

class BesideScript : public FrameState {
 public:
  explicit BesideScript(std::vector<ScriptedFrame> frames) : frames_(std::move(frames)) {}
  FrameEnd tick(ScreenStack&) override {
    const ScriptedFrame& f = frames_[next_++];
    switch (f.does) {
      case Beside::none: break;
      case Beside::start0: start(0); break;
      case Beside::start1: start(1); break;
      case Beside::take0: take(0); break;
      case Beside::take1: take(1); break;
      case Beside::stop0: work_[0].stop(); break;
    }
    if (next_ == frames_.size()) finish();
    return FrameEnd::restOnly(f.rest);
  }

 private:
  void start(int i) {
    release_[i] = false;
    work_[i].start([this, i](const std::atomic<bool>& cancel) {
      while (!release_[i] && !cancel) std::this_thread::yield();
      return i;
    });
  }
  // As the frame polls, bounded.
  void take(int i) {
    release_[i] = true;
    for (int n = 0; n < 10'000'000 && !work_[i].take(); ++n) std::this_thread::yield();
  }

  std::vector<ScriptedFrame> frames_;
  size_t next_ = 0;
  std::atomic<bool> release_[2];
  Background<int> work_[2];
};

std::vector<std::string> besideLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string frame, clock, event;
    words >> frame >> clock;
    std::getline(words >> std::ws, event);
    if (event.rfind("beside ", 0) == 0) lines.push_back(event);
  }
  return lines;
}

// The frames counted are those that start while work is busy; the line
// comes once the last piece is done, taken or stopped.
TEST(Ticker, TracesTheFramesWhileWorkRunsBesideTheGameAndTheLongest) {
  using B = Beside;
  struct Case {
    const char* name;
    std::vector<ScriptedFrame> frames;
    std::vector<std::string> expected;
  } cases[] = {
      {"one piece over a few frames",
       {{0.01}, {0.01, B::start0}, {0.01}, {0.025}, {0.01, B::take0}, {0.01}},
       {"beside frames 3 longest 25.0 ms"}},
      {"two pieces at once: one line, as the last ends",
       {{0.01}, {0.01, B::start0}, {0.03, B::start1}, {0.01, B::take0}, {0.01}, {0.01, B::take1}, {0.01}},
       {"beside frames 4 longest 30.0 ms"}},
      {"one after the other: a line each, a stop ending one as a take does",
       {{0.01}, {0.01, B::start0}, {0.0125, B::stop0}, {0.01}, {0.01, B::start1}, {0.02}, {0.01, B::take1}},
       {"beside frames 1 longest 12.5 ms", "beside frames 2 longest 20.0 ms"}},
      {"nothing beside: no line", {{0.01}, {0.5}, {0.01}}, {}},
  };
  std::string path = ::testing::TempDir() + "ticker-beside-trace.txt";
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    usePlatformForTests();
    // A frame with nothing beside ends any watch a test before left open.
    runScreen(std::make_unique<BesideScript>(std::vector<ScriptedFrame>{{0.01}}));
    std::remove(path.c_str());
    setenv("MUGCELLAR_TRACE", path.c_str(), 1);
    I_ResetTrace();
    runScreen(std::make_unique<BesideScript>(c.frames));
    unsetenv("MUGCELLAR_TRACE");
    I_ResetTrace();
    EXPECT_EQ(besideLines(path), c.expected);
  }
  std::remove(path.c_str());
}

}  // namespace
