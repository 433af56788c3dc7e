#pragma once
// Replaces the global allocation functions of a test program with ones that count while asked.
// Include it from exactly one file of a program (others include CountingAllocations.h). Every form
// of operator new goes to malloc, and the count is taken at the C allocator, so allocations inside
// C and C++ libraries (physics, SQLite, FreeType, the standard library) are seen too:
// - under AddressSanitizer, which owns malloc, through its allocation hooks;
// - otherwise by defining the C allocation functions in the program, forwarding to glibc's own.
#include <cstdlib>
#include <new>

#include "tests/support/CountingAllocations.h"

#if defined(__SANITIZE_ADDRESS__)
#define DL_TEST_ASAN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DL_TEST_ASAN_ALLOCATOR 1
#endif
#endif

namespace dl::test::detail {
inline void countOne() {
  if (countingAllocations.load(std::memory_order_relaxed))
    allocationCount.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace dl::test::detail

#if defined(DL_TEST_ASAN_ALLOCATOR)
// The sanitizer runtime's hook entry (GCC ships no header for it).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*,
                                                                             std::size_t),
                                                         void (*free_hook)(const volatile void*));

namespace dl::test::detail {
inline void mallocHook(const volatile void*, std::size_t) {
  countOne();
}
inline void freeHook(const volatile void*) {}
// Installed before main, so every allocation of the program passes the hook.
inline const int hooksInstalled = __sanitizer_install_malloc_and_free_hooks(mallocHook, freeHook);
}  // namespace dl::test::detail
#else
// glibc's allocator under its internal names; the program's own definitions below win over the
// library's for every caller in the process.
extern "C" {
void* __libc_malloc(std::size_t) noexcept;
void* __libc_calloc(std::size_t, std::size_t) noexcept;
void* __libc_realloc(void*, std::size_t) noexcept;
void* __libc_memalign(std::size_t, std::size_t) noexcept;

void* malloc(std::size_t n) noexcept {
  dl::test::detail::countOne();
  return __libc_malloc(n);
}
void* calloc(std::size_t count, std::size_t n) noexcept {
  dl::test::detail::countOne();
  return __libc_calloc(count, n);
}
void* realloc(void* p, std::size_t n) noexcept {
  dl::test::detail::countOne();
  return __libc_realloc(p, n);
}
void* aligned_alloc(std::size_t align, std::size_t n) noexcept {
  dl::test::detail::countOne();
  return __libc_memalign(align, n);
}
void* memalign(std::size_t align, std::size_t n) noexcept {
  dl::test::detail::countOne();
  return __libc_memalign(align, n);
}
int posix_memalign(void** out, std::size_t align, std::size_t n) noexcept {
  dl::test::detail::countOne();
  if (align < sizeof(void*) || (align & (align - 1)) != 0) return 22;  // EINVAL
  void* p = __libc_memalign(align, n);
  if (!p) return 12;  // ENOMEM
  *out = p;
  return 0;
}
}
#endif

namespace dl::test::detail {
// Counted where malloc counts it, so an operator new is one allocation, not two.
inline void* allocate(std::size_t size, std::size_t align) {
  if (countingAllocations.load(std::memory_order_relaxed)) newCount.fetch_add(1, std::memory_order_relaxed);
  if (size == 0) size = 1;
  void* p = nullptr;
  if (align <= alignof(std::max_align_t))
    p = std::malloc(size);
  else
    p = std::aligned_alloc(align, (size + align - 1) / align * align);
  return p;
}
}  // namespace dl::test::detail

// Replacement operators may not be inline, so a second including file would define them twice and
// break the link.
void* operator new(std::size_t n) {
  if (void* p = dl::test::detail::allocate(n, 0)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  if (void* p = dl::test::detail::allocate(n, 0)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  return dl::test::detail::allocate(n, 0);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  return dl::test::detail::allocate(n, 0);
}
void* operator new(std::size_t n, std::align_val_t a) {
  if (void* p = dl::test::detail::allocate(n, static_cast<std::size_t>(a))) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) {
  if (void* p = dl::test::detail::allocate(n, static_cast<std::size_t>(a))) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return dl::test::detail::allocate(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return dl::test::detail::allocate(n, static_cast<std::size_t>(a));
}
// The compiler cannot see that every allocation above came from malloc.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
// free takes memory from malloc and aligned_alloc alike, and ignores null, so the forms below can
// disregard their size and alignment arguments.
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(p);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
