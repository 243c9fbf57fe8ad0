// Work beside the game: the frame polls for the answer and never waits;
// stopping asks the work to end and waits for its thread.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "play/background.h"

namespace {

// Polls as the frame does, a bounded number of times.
std::optional<int> polled(Background<int>& b) {
  for (int i = 0; i < 10'000'000; ++i) {
    if (std::optional<int> a = b.take()) return a;
    std::this_thread::yield();
  }
  return std::nullopt;
}

}  // namespace

TEST(Background, GivesTheAnswerOnceAndIsIdleAfter) {
  Background<int> b;
  EXPECT_FALSE(b.busy());
  EXPECT_FALSE(b.take());
  b.start([](const std::atomic<bool>&) { return 7; });
  EXPECT_TRUE(b.busy());
  EXPECT_EQ(polled(b), 7);
  EXPECT_FALSE(b.busy());
  EXPECT_FALSE(b.take());
}

// Work that only ends when asked to: stop and a new start both end it, and
// its answer never comes in place of the new one's.
TEST(Background, StopAndANewStartEndTheWorkBeforeAndDropItsAnswer) {
  Background<int> b;
  auto untilStopped = [](const std::atomic<bool>& cancel) {
    while (!cancel.load()) std::this_thread::yield();
    return -1;
  };
  b.start(untilStopped);
  b.stop();
  EXPECT_FALSE(b.busy());
  EXPECT_FALSE(b.take());
  b.start(untilStopped);
  b.start([](const std::atomic<bool>& cancel) { return cancel.load() ? -2 : 2; });
  EXPECT_EQ(polled(b), 2);
  // Left running, it is stopped by the destructor.
  b.start(untilStopped);
}
