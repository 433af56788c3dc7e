#pragma once
// Turns the touching pairs of a step into behaviour callbacks: contacts on every step two
// solid colliders touch (`first` on the first), trigger enter once and exit when the overlap
// ends, including when one side leaves the simulation.
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>

#include <cstdint>
#include <vector>

#include "engine/core/Contact.h"
#include "engine/physics/bullet/PairFilter.h"
#include "engine/physics/bullet/Records.h"

namespace dl::phys {

class DebugRecorder;

// Points closer than this count as touching; Bullet keeps points a little apart too, and
// resting contacts hover around zero.
inline constexpr float kContactOffset = 0.01f;

class ContactTracker {
 public:
  void gather(btCollisionDispatcher& dispatcher, const LayerMatrix& matrix, DebugRecorder& debug);
  void deliver();
  // The collider is being destroyed: trigger partners hear the exit now.
  void forget(const ColliderRecord& record);
  // Teardown: drops everything without callbacks.
  void clear();

 private:
  struct PointEntry {
    std::uint64_t key;
    std::uint32_t order;
    ColliderRecord* a;  // the side with the lower serial
    ColliderRecord* b;
    ContactPoint point;  // normal toward a
  };
  struct Pair {
    std::uint64_t key;
    ColliderRecord* a;
    ColliderRecord* b;
  };

  void deliverContact(std::size_t begin, std::size_t end, bool first);
  void deliverTriggers();

  std::vector<PointEntry> points_;
  std::vector<std::uint64_t> touching_;  // contact pairs of the previous step, sorted
  std::vector<std::uint64_t> touchingNext_;
  std::vector<Pair> overlaps_;      // trigger pairs of this step
  std::vector<Pair> overlapsPrev_;  // trigger pairs whose enter was delivered
  std::vector<Pair> exits_;
  bool delivering_ = false;
};

}  // namespace dl::phys
