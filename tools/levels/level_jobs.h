// One job per level, spread over the machine's cores.
#pragma once

#include <cstddef>
#include <functional>

// The threads a run uses when nobody says: one per core.
int defaultThreads();

// Runs job(0) .. job(count - 1), each once, on up to `threads` threads. The
// game's frames (game_frames.h) play in the game's own globals, so a job for
// which needsGame(i) holds runs only on the calling thread.
void runJobs(size_t count, int threads, const std::function<bool(size_t)>& needsGame,
             const std::function<void(size_t)>& job);
