#include "engine/core/RoutineFrames.h"

#include <array>
#include <new>

namespace dl::detail {
namespace {

// Size classes of 64 bytes up to 4 KiB; larger frames (rare) go straight to the allocator.
constexpr std::size_t kGrain = 64;
constexpr std::size_t kClasses = 64;

struct FreeFrame {
  FreeFrame* next;
};

struct FramePool {
  std::array<FreeFrame*, kClasses> free{};
  std::size_t inUse = 0;
  std::size_t pooled = 0;
};

// Never destroyed: a routine ended during static destruction still has somewhere to go.
FramePool& pool() {
  static FramePool* p = new FramePool;
  return *p;
}

std::size_t classOf(std::size_t size) {
  return (size + kGrain - 1) / kGrain - 1;
}

}  // namespace

void* allocateRoutineFrame(std::size_t size) {
  FramePool& p = pool();
  const std::size_t c = classOf(size);
  ++p.inUse;
  if (c >= kClasses) return ::operator new(size);
  if (FreeFrame* f = p.free[c]) {
    p.free[c] = f->next;
    --p.pooled;
    return f;
  }
  return ::operator new((c + 1) * kGrain);
}

void freeRoutineFrame(void* frame, std::size_t size) noexcept {
  if (!frame) return;
  FramePool& p = pool();
  const std::size_t c = classOf(size);
  --p.inUse;
  if (c >= kClasses) {
    ::operator delete(frame);
    return;
  }
  auto* f = static_cast<FreeFrame*>(frame);
  f->next = p.free[c];
  p.free[c] = f;
  ++p.pooled;
}

std::size_t routineFramesInUse() {
  return pool().inUse;
}
std::size_t routineFramesPooled() {
  return pool().pooled;
}

}  // namespace dl::detail
