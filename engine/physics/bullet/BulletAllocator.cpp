#include "engine/physics/bullet/BulletAllocator.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define DL_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define DL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define DL_POISON(p, n) ((void)(p), (void)(n))
#define DL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace dl::phys {

namespace {

// Every block starts 16 bytes after a header naming its size class (0: not recycled) and the
// start of the memory malloc gave, which keeps Bullet's 16-byte alignment.
struct Header {
  void* base;
  std::size_t sizeClass;
};
static_assert(sizeof(Header) == 16);
constexpr std::size_t kStep = 16;
constexpr std::size_t kClasses = 64;  // blocks up to 1 KiB are recycled

struct FreeBlock {
  FreeBlock* next;
};

struct Lists {
  std::mutex lock;  // a world may step on another thread than the one building the next
  FreeBlock* heads[kClasses + 1] = {};
};

Lists& lists() {
  static Lists* l = new Lists();  // never destroyed: Bullet frees blocks during exit too
  return *l;
}

void* allocate(std::size_t size, int alignment) {
  const std::size_t align = alignment > 16 ? static_cast<std::size_t>(alignment) : 16;
  const std::size_t sizeClass = size == 0 ? 1 : (size + kStep - 1) / kStep;
  if (align == 16 && sizeClass <= kClasses) {
    Lists& l = lists();
    {
      const std::lock_guard<std::mutex> hold(l.lock);
      if (FreeBlock* b = l.heads[sizeClass]) {
        DL_UNPOISON(b + 1, sizeClass * kStep - sizeof(FreeBlock));
        l.heads[sizeClass] = b->next;
        return b;
      }
    }
    auto* raw = static_cast<char*>(std::malloc(sizeof(Header) + sizeClass * kStep));
    if (!raw) return nullptr;
    ::new (raw) Header{raw, sizeClass};
    return raw + sizeof(Header);
  }
  auto* raw = static_cast<char*>(std::malloc(size + align + sizeof(Header)));
  if (!raw) return nullptr;
  const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(raw) + sizeof(Header);
  const std::uintptr_t aligned = (start + align - 1) & ~(static_cast<std::uintptr_t>(align) - 1);
  ::new (reinterpret_cast<char*>(aligned) - sizeof(Header)) Header{raw, 0};
  return reinterpret_cast<void*>(aligned);
}

void release(void* p) {
  if (!p) return;
  const Header* h = reinterpret_cast<const Header*>(static_cast<char*>(p) - sizeof(Header));
  if (h->sizeClass == 0) {
    std::free(h->base);
    return;
  }
  const std::size_t sizeClass = h->sizeClass;
  Lists& l = lists();
  const std::lock_guard<std::mutex> hold(l.lock);
  auto* b = static_cast<FreeBlock*>(p);
  b->next = l.heads[sizeClass];
  l.heads[sizeClass] = b;
  // A use after free inside Bullet still shows; the link stays readable for the leak check.
  DL_POISON(b + 1, sizeClass * kStep - sizeof(FreeBlock));
}

}  // namespace

void useRecyclingBulletAllocator() {
  static std::once_flag once;
  std::call_once(once, [] {
    lists();
    btAlignedAllocSetCustomAligned(&allocate, &release);
  });
}

}  // namespace dl::phys
