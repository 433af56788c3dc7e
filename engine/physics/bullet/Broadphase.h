#pragma once
// Bullet's tree broadphase with ray and box queries that keep their traversal stacks. The
// thread-safe build of the library allocates a fresh stack for every ray, and every fast body's
// sweep is a ray, so that would be an allocation per shot per step.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

namespace dl::phys {

class Broadphase : public btDbvtBroadphase {
 public:
  void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& callback,
               const btVector3& aabbMin = btVector3(0, 0, 0),
               const btVector3& aabbMax = btVector3(0, 0, 0)) override;
  void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                btBroadphaseAabbCallback& callback) override;

 private:
  btNodeStack rayStack_;
  btNodeStack boxStack_;
  int depth_ = 0;  // a query started from inside a query's callback gets its own stack
};

}  // namespace dl::phys
