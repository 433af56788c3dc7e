#include "engine/physics/bullet/Broadphase.h"

namespace dl::phys {

namespace {

struct RayLeaf : btDbvt::ICollide {
  explicit RayLeaf(btBroadphaseRayCallback& cb) : callback(cb) {}
  void Process(const btDbvtNode* leaf) override {
    callback.process(static_cast<btBroadphaseProxy*>(leaf->data));
  }
  btBroadphaseRayCallback& callback;
};

struct BoxLeaf : btDbvt::ICollide {
  explicit BoxLeaf(btBroadphaseAabbCallback& cb) : callback(cb) {}
  void Process(const btDbvtNode* leaf) override {
    callback.process(static_cast<btBroadphaseProxy*>(leaf->data));
  }
  btBroadphaseAabbCallback& callback;
};

}  // namespace

void Broadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& callback,
                         const btVector3& aabbMin, const btVector3& aabbMax) {
  RayLeaf leaf(callback);
  btNodeStack nested;
  btNodeStack& stack = depth_ == 0 ? rayStack_ : nested;
  ++depth_;
  for (btDbvt& set : m_sets)
    set.rayTestInternal(set.m_root, rayFrom, rayTo, callback.m_rayDirectionInverse, callback.m_signs,
                        callback.m_lambda_max, aabbMin, aabbMax, stack, leaf);
  --depth_;
}

void Broadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                          btBroadphaseAabbCallback& callback) {
  BoxLeaf leaf(callback);
  const ATTRIBUTE_ALIGNED16(btDbvtVolume) bounds = btDbvtVolume::FromMM(aabbMin, aabbMax);
  btNodeStack nested;
  btNodeStack& stack = depth_ == 0 ? boxStack_ : nested;
  ++depth_;
  for (btDbvt& set : m_sets) set.collideTVNoStackAlloc(set.m_root, bounds, stack, leaf);
  --depth_;
}

}  // namespace dl::phys
