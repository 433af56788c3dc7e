#pragma once
// Bullet allocates as a world runs: broadphase tree nodes whenever a proxy moves between its
// resting and moving trees or is re-added, the child arrays of every new compound pair. Its
// small blocks go through free lists here instead, so a warmed-up frame reuses them and never
// reaches malloc.

namespace dl::phys {

// Installs the recycling allocator for the whole process, once. It must come before Bullet
// allocates anything, since blocks from its default allocator cannot be told apart: every scene
// calls it before building its first Bullet object.
void useRecyclingBulletAllocator();

}  // namespace dl::phys
