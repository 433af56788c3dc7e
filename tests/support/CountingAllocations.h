#pragma once
// The allocation counter of a test program; CountingNew.h (included by one file of the program)
// makes every allocation of the process count while `countingAllocations` is set.
#include <atomic>

namespace dl::test {
inline std::atomic<bool> countingAllocations{false};
inline std::atomic<long> allocationCount{0};
}  // namespace dl::test
