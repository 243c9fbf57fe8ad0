// The cancel flag of a search that nobody cancels, shared by the tests that
// run the solver: in one unity batch a flag of each file's own would clash.
#pragma once

#include <atomic>

inline const std::atomic<bool> goOn{false};
