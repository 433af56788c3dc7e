#pragma once
// Bullet's dynamics world with our continuous collision: motion clamping only, with the
// clamping sweep run through our broadphase walk.
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <vector>

namespace dl::phys {

class Broadphase;

// A fast body stops where its swept sphere meets something, and the touch is a real contact on
// the next step. Bullet's predictive contacts would instead deflect a grazing shot before it
// ever touches, so nobody would hear the hit. The sweep is Bullet's (same filters, same swept
// sphere, same clamping), but it skips what it surely misses before the convex cast, and stops
// looking past the nearest hit. A body whose sweep stays inside its own broadphase bounds (the
// bounds already span this step's unhindered motion) can only meet its broadphase partners, so
// only those are tested; the others walk the whole broadphase. (Bullet's speculative contact
// restitution, never switched on here, is not applied.)
class DynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  DynamicsWorld(btDispatcher* dispatcher, Broadphase* broadphase, btConstraintSolver* solver,
                btCollisionConfiguration* config);

 protected:
  void createPredictiveContacts(btScalar) override { releasePredictiveContacts(); }
  void integrateTransforms(btScalar timeStep) override;

 private:
  void gatherPartners();

  Broadphase& broadphase_;
  // Broadphase partners of every collision object, by world array index: partners_ from
  // partnerStart_[i] to partnerStart_[i + 1].
  std::vector<int> partnerStart_;
  std::vector<btBroadphaseProxy*> partners_;
};

}  // namespace dl::phys
