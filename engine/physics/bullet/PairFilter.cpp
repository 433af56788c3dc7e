/*
 * Decides which objects and compound children may touch. Bullet first asks PairFilter about two
 * whole objects, which mayPair judges by their Proxy data and the layer matrix. For compounds, a
 * global hook then judges each pair of children by the layers of their own colliders.
 */
#include "engine/physics/bullet/PairFilter.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>

namespace dl::phys {

void LayerMatrix::set(int a, int b, bool collide) {
  // Indices outside the matrix are ignored here and read as not colliding in get.
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return;
  auto& ra = rows_[static_cast<std::size_t>(a)];
  auto& rb = rows_[static_cast<std::size_t>(b)];
  if (collide) {
    // Both rows are written to keep the matrix symmetric, since collide reads only the rows of its
    // first argument.
    ra |= layerBit(b);
    rb |= layerBit(a);
  } else {
    ra &= ~layerBit(b);
    rb &= ~layerBit(a);
  }
}

bool LayerMatrix::get(int a, int b) const {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
  return (rows_[static_cast<std::size_t>(a)] & layerBit(b)) != 0;
}

bool mayPair(const Proxy& a, const Proxy& b, const LayerMatrix& matrix) {
  if (!a.enabled || !b.enabled) return false;
  // The null test matters: two static objects both have a null body and must not count as parts of
  // one body.
  if (a.body && a.body == b.body) return false;
  if (!matrix.collide(a.layers, b.layers)) return false;
  if (a.trigger || b.trigger) return a.body || b.body;
  return a.dynamic || b.dynamic;
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
  const Proxy* a = proxyOf(static_cast<const btCollisionObject*>(proxy0->m_clientObject));
  const Proxy* b = proxyOf(static_cast<const btCollisionObject*>(proxy1->m_clientObject));
  // An object without a Proxy pairs with nothing.
  if (!a || !b) return false;
  return mayPair(*a, *b, matrix_);
}

namespace {

// A body's proxy carries the layers of all its shape parts together, so a pair of objects can pass
// because of one part while another part must not touch. This check settles each pair of children.
bool childShapesMayTouch(const btCollisionShape* shape0, const btCollisionShape* shape1) {
  const auto* a = static_cast<const ColliderRecord*>(shape0->getUserPointer());
  const auto* b = static_cast<const ColliderRecord*>(shape1->getUserPointer());
  // Query shapes and mesh triangles carry no record.
  if (!a || !b || !a->proxy.matrix) return true;
  return a->proxy.matrix->collide(layerBit(a->layer), layerBit(b->layer));
}

}  // namespace

// The hooks are global to the process, so the matrix is reached through the collider's record, not
// through a filter instance.
void PairFilter::installChildFilter() {
  gCompoundChildShapePairCallback = &childShapesMayTouch;
  gCompoundCompoundChildShapePairCallback = &childShapesMayTouch;
}

}  // namespace dl::phys
