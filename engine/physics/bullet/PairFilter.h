#pragma once
// Which Bullet objects may touch: the layer matrix, and the rules on body kinds.
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

#include <array>

#include "engine/physics/LayerMask.h"
#include "engine/physics/bullet/Records.h"

namespace dl::phys {

class LayerMatrix {
 public:
  LayerMatrix() { rows_.fill(kAllLayers); }
  void set(int a, int b, bool collide);
  bool get(int a, int b) const;
  // Whether any layer of `a` collides with any layer of `b`.
  bool collide(LayerMask a, LayerMask b) const {
    while (a) {
      const int bit = __builtin_ctz(a);
      if (rows_[static_cast<std::size_t>(bit)] & b) return true;
      a &= a - 1;
    }
    return false;
  }

 private:
  std::array<LayerMask, kLayerCount> rows_;
};

// Solid pairs need a dynamic body on one side (kinematic and static things pass through each
// other); trigger pairs need a body on one side; parts of one body never pair.
bool mayPair(const Proxy& a, const Proxy& b, const LayerMatrix& matrix);

class PairFilter : public btOverlapFilterCallback {
 public:
  explicit PairFilter(const LayerMatrix& matrix) : matrix_(matrix) {}
  bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;

  // Bullet asks a global hook about each pair of compound children; ours applies the layers of
  // the two colliders, so a body's parts keep their own layers.
  static void installChildFilter();

 private:
  const LayerMatrix& matrix_;
};

}  // namespace dl::phys
