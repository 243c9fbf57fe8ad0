// The ticker runs the state on top, a frame at a time; a screen that ends by
// opening another keeps its scope until that one ends, and one that opens
// another over itself goes on once it ends, after what it asked to be done
// as that one left.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "draw/frame_state.h"
#include "platform/platform.h"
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

}  // namespace
