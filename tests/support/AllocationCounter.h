#pragma once
// The switch and the count of the counting allocator (CountingNew.h), for the files of a test
// program other than the one that replaces the allocation functions.
#include <atomic>

namespace dl::test {
inline std::atomic<bool> countingAllocations{false};
inline std::atomic<long> allocationCount{0};
}  // namespace dl::test
