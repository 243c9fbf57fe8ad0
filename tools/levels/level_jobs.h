// One job per level, spread over the machine's cores.
#pragma once

#include <cstddef>
#include <functional>

// The threads a run uses when nobody says: one per core.
int defaultThreads();

// Runs job(0) .. job(count - 1), each once, on up to `threads` threads (the
// calling thread among them). Jobs for which longFirst(i) holds are taken
// first, so that the longest do not start last and leave the others idle.
void runJobs(size_t count, int threads, const std::function<bool(size_t)>& longFirst,
             const std::function<void(size_t)>& job);
