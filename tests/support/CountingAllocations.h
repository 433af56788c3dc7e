#pragma once
// The allocation counter of a test program; CountingNew.h (included by one file of the program)
// makes every allocation of the process count while `countingAllocations` is set.
#include <atomic>

namespace dl::test {
inline std::atomic<bool> countingAllocations{false};
inline std::atomic<long> allocationCount{0};  // every allocation of the process
// Those of operator new alone: what C++ code (ours, or a C++ library's) asked for. Only for a
// frame that calls into a system library allocating on every call by design (the GL driver).
inline std::atomic<long> newCount{0};
}  // namespace dl::test
