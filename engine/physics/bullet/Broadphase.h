#pragma once
// Bullet's tree broadphase with ray and box queries that keep their traversal stacks, skip a
// tree holding none of the layers a query asks for, and stop descending past the nearest hit.
// The thread-safe build of the library allocates a fresh stack for every ray, and every fast
// body's sweep is a ray, so that would be an allocation per shot per step.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include "engine/physics/LayerMask.h"

namespace dl::phys {

class Broadphase : public btDbvtBroadphase {
 public:
  // The callback's m_lambda_max is read at every node, so a callback may shorten it as it finds
  // nearer hits. Only trees that may hold a proxy on one of `layers` are walked.
  void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& callback,
               const btVector3& aabbMin, const btVector3& aabbMax, LayerMask layers);
  void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& callback,
               const btVector3& aabbMin = btVector3(0, 0, 0),
               const btVector3& aabbMax = btVector3(0, 0, 0)) override;
  void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                btBroadphaseAabbCallback& callback) override;

  // These keep the layers of each tree up to date.
  btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                 void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                 btDispatcher* dispatcher) override;
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override;
  void setAabbForceUpdate(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                          btDispatcher* dispatcher);
  void calculateOverlappingPairs(btDispatcher* dispatcher) override;

  // Layers some proxy in the tree may carry (never fewer than it does).
  LayerMask treeLayers(int set) const { return treeLayers_[set]; }

 private:
  void noteMoved(btBroadphaseProxy* proxy);
  void recountLayers();

  btNodeStack rayStack_;
  btNodeStack boxStack_;
  int depth_ = 0;
  LayerMask treeLayers_[2] = {kAllLayers, kAllLayers};
};

}  // namespace dl::phys
