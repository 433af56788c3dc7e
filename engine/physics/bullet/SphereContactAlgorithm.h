#pragma once
// Contacts of a sphere with a box or a capsule in closed form. Bullet's default set has no pair
// routine for either (its sphere-box one is switched off) and falls back to its general convex
// one, an iterative closest-point search; every shot near the floor, a wall or a soldier is such
// a pair.
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>

class btPersistentManifold;

namespace dl::phys {

class SphereContactAlgorithm : public btActivatingCollisionAlgorithm {
 public:
  SphereContactAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                         const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                         bool swapped);
  ~SphereContactAlgorithm() override;

  void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                        const btDispatcherInfo& info, btManifoldResult* result) override;
  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1;
  }
  void getAllContactManifolds(btManifoldArray& manifolds) override;

  // Registered for (sphere, box) and (sphere, capsule); the swapped one for the other order.
  struct CreateFunc : btCollisionAlgorithmCreateFunc {
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override;
  };

 private:
  btPersistentManifold* manifold_ = nullptr;
  bool swapped_;  // body0 is the box or capsule
};

}  // namespace dl::phys
