#pragma once
// Storage for routine frames. A shot, a footstep or an effect starts a short routine many times
// a second; recycling their frames by size keeps a running game from allocating for them. Frames
// come back to a free list, never to the system, so the memory held is the most routines ever
// alive at once. Main thread only, like the routines themselves.
#include <cstddef>

namespace dl::detail {

void* allocateRoutineFrame(std::size_t size);
void freeRoutineFrame(void* frame, std::size_t size) noexcept;

// Frames handed out and not yet freed, and frames waiting in the free lists (tests, diagnostics).
std::size_t routineFramesInUse();
std::size_t routineFramesPooled();

}  // namespace dl::detail
