/*
 * Runs a fixed set of indexed jobs on several threads. runJobs orders the indices with the long
 * ones first and shares them through a Queue whose atomic counter hands out each position once.
 * The calling thread drains the queue beside the workers and then joins them.
 */
#include "level_jobs.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

// hardware_concurrency may report 0; the max keeps the result at least 1.
int defaultThreads() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

namespace {

struct Queue {
  std::vector<size_t> jobs;
  std::atomic<size_t> next{0};

  bool take(size_t& job) {
    // Each increment returns a distinct slot, so no two threads get the same job.
    size_t i = next++;
    if (i >= jobs.size()) return false;
    job = jobs[i];
    return true;
  }
};

}  // namespace

void runJobs(size_t count, int threads, const std::function<bool(size_t)>& longFirst,
             const std::function<void(size_t)>& job) {
  Queue queue;
  for (size_t i = 0; i < count; ++i)
    if (longFirst(i)) queue.jobs.push_back(i);
  for (size_t i = 0; i < count; ++i)
    if (!longFirst(i)) queue.jobs.push_back(i);
  auto drain = [&job, &queue] {
    for (size_t i; queue.take(i);) job(i);
  };
  std::vector<std::thread> workers;
  // At most min(threads, count) - 1 workers are started, because the caller drains too; with count
  // 0 none are started.
  for (int t = 1; t < threads && static_cast<size_t>(t) < count; ++t) workers.emplace_back(drain);
  drain();
  for (std::thread& w : workers) w.join();
}
