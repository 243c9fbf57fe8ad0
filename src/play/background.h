// Work beside the game: one piece at a time on a thread of its own, which
// the frame polls and never waits for.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

// The pieces of work busy beside the game over every Background, for the
// ticker, which watches the frames while there is any.
inline std::atomic<int> busyBesideGame{0};

template <class Answer>
class Background {
 public:
  Background() = default;
  Background(const Background&) = delete;
  Background& operator=(const Background&) = delete;
  ~Background() { stop(); }
  // Stops any earlier piece first. The work owns what it captures (copies
  // of the level): it never touches the game's globals.
  void start(std::function<Answer(const std::atomic<bool>& cancel)> work) {
    stop();
    cancel_ = false;
    setBusy(true);
    thread_ = std::thread([this, work = std::move(work)] {
      Answer answer = work(cancel_);
      std::lock_guard<std::mutex> lock(mutex_);
      answer_ = std::move(answer);
    });
  }
  // Asks the work to stop and waits for its thread.
  void stop() {
    cancel_ = true;
    if (thread_.joinable()) thread_.join();
    std::lock_guard<std::mutex> lock(mutex_);
    answer_.reset();
    setBusy(false);
  }
  // Started and its answer not taken yet.
  bool busy() const { return busy_; }
  // The answer, once, when the work is done; nothing before.
  std::optional<Answer> take() {
    std::optional<Answer> answer;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      answer.swap(answer_);
    }
    if (!answer) return answer;
    // Done: the thread has only its return left.
    if (thread_.joinable()) thread_.join();
    setBusy(false);
    return answer;
  }

 private:
  // Only the owner's thread calls it: the shared count moves once per change.
  void setBusy(bool busy) {
    if (busy_.exchange(busy) != busy) busyBesideGame += busy ? 1 : -1;
  }

  std::thread thread_;
  std::atomic<bool> cancel_{false};
  std::atomic<bool> busy_{false};
  std::mutex mutex_;
  std::optional<Answer> answer_;
};
