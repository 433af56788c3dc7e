// The allocation counter the steady-frame tests trust: it must see allocations made in C code and
// inside libraries, not only those of operator new, and count each once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "tests/support/CountingNew.h"

namespace dl {
namespace {

// Allocations made by `f` while counting.
template <typename F>
long countIn(F&& f) {
  test::allocationCount = 0;
  test::countingAllocations = true;
  f();
  test::countingAllocations = false;
  return test::allocationCount.load();
}

// Opaque to the optimiser, so a matched allocation and release is not folded away.
void* volatile g_sink = nullptr;

TEST(AllocationCounter, SeesEveryCAllocatorEntry) {
  struct Case {
    const char* what;
    void* (*allocate)();
  };
  const Case cases[] = {
      {"malloc", [] { return std::malloc(24); }},
      {"calloc", [] { return std::calloc(3, 8); }},
      {"realloc of null", [] { return std::realloc(nullptr, 40); }},
      {"aligned_alloc", [] { return std::aligned_alloc(64, 128); }},
      {"posix_memalign",
       [] {
         void* p = nullptr;
         return posix_memalign(&p, 64, 100) == 0 ? p : nullptr;
       }},
      // Allocated inside the C library, out of our code's sight.
      {"strdup", [] { return static_cast<void*>(strdup("a string the C library copies")); }},
  };
  for (const Case& c : cases) {
    void* p = nullptr;
    EXPECT_EQ(countIn([&] { p = c.allocate(); }), 1) << c.what;
    ASSERT_NE(p, nullptr) << c.what;
    g_sink = p;
    std::free(p);
  }
}

TEST(AllocationCounter, GrowingABlockCountsAndFreeingDoesNot) {
  void* p = std::malloc(16);
  EXPECT_EQ(countIn([&] { p = std::realloc(p, 1 << 16); }), 1);
  g_sink = p;
  EXPECT_EQ(countIn([&] { std::free(p); }), 0);
}

TEST(AllocationCounter, OperatorNewCountsOnceInEveryForm) {
  EXPECT_EQ(countIn([] { delete new std::string(100, 'x'); }), 2) << "the string and its buffer";
  EXPECT_EQ(countIn([] {
              auto* p = new int[32];
              g_sink = p;
              delete[] p;
            }),
            1);
  struct alignas(128) Wide {
    char bytes[128];
  };
  EXPECT_EQ(countIn([] {
              auto w = std::make_unique<Wide>();
              g_sink = w.get();
            }),
            1);
  EXPECT_EQ(countIn([] {
              auto* p = new (std::nothrow) long(7);
              g_sink = p;
              delete p;
            }),
            1);
}

TEST(AllocationCounter, TheOperatorNewCountLeavesOutTheCAllocator) {
  test::newCount = 0;
  test::countingAllocations = true;
  void* p = std::malloc(32);
  g_sink = p;
  auto* n = new long(3);
  g_sink = n;
  test::countingAllocations = false;
  std::free(p);
  delete n;
  EXPECT_EQ(test::newCount.load(), 1);
}

TEST(AllocationCounter, NothingIsCountedWhileNotAsked) {
  test::allocationCount = 0;
  void* p = std::malloc(8);
  g_sink = p;
  std::free(p);
  EXPECT_EQ(test::allocationCount.load(), 0);
}

}  // namespace
}  // namespace dl
