/*
 * Answers ray and box queries on Bullet's two bounds trees, the dynamic and the fixed one, and
 * keeps for each tree a union of the layers its proxies carry. A ray skips a tree whose union
 * shares no layer with the query. Creating or moving a proxy widens both unions, and the pair
 * search recounts them from the leaves. Traversal stacks are members reused from query to query,
 * with depth_ telling whether a query runs inside another one's callback.
 */
#include "engine/physics/bullet/Broadphase.h"

#include "engine/physics/bullet/Records.h"

namespace dl::phys {

namespace {

struct BoxLeaf : btDbvt::ICollide {
  explicit BoxLeaf(btBroadphaseAabbCallback& cb) : callback(cb) {}
  void Process(const btDbvtNode* leaf) override {
    callback.process(static_cast<btBroadphaseProxy*>(leaf->data));
  }
  btBroadphaseAabbCallback& callback;
};

// An object without our user data may be anything.
LayerMask layersOf(const btBroadphaseProxy* proxy) {
  const Proxy* p = proxyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  return p ? p->layers : kAllLayers;
}

struct LayerSum : btDbvt::ICollide {
  void Process(const btDbvtNode* leaf) override {
    layers |= layersOf(static_cast<btBroadphaseProxy*>(leaf->data));
  }
  LayerMask layers = 0;
};

// Bullet's own walk (btDbvt::rayTestInternal), reading the callback's reach at every node.
void walkRay(const btDbvtNode* root, const btVector3& rayFrom, btBroadphaseRayCallback& callback,
             const btVector3& aabbMin, const btVector3& aabbMax, btNodeStack& stack) {
  if (!root) return;
  if (stack.size() < 128) stack.resize(128);
  int depth = 1;
  // Two slots stay free for the two children pushed per node: with 128 slots the limit is 126, and
  // a push at depth 126 fills slots 126 and 127.
  int threshold = stack.size() - 2;
  stack[0] = root;
  btVector3 bounds[2];
  do {
    const btDbvtNode* node = stack[--depth];
    // Growing the node by the query box lets a swept box be tested as a plain ray. A node from 2
    // to 3 on x and a box from -0.5 to 0.5 give 1.5 to 3.5.
    bounds[0] = node->volume.Mins() - aabbMax;
    bounds[1] = node->volume.Maxs() - aabbMin;
    btScalar tmin = 1.0f, lambdaMin = 0.0f;
    if (!btRayAabb2(rayFrom, callback.m_rayDirectionInverse, callback.m_signs, bounds, tmin, lambdaMin,
                    callback.m_lambda_max))
      continue;
    if (node->isinternal()) {
      if (depth > threshold) {
        stack.resize(stack.size() * 2);
        threshold = stack.size() - 2;
      }
      stack[depth++] = node->childs[0];
      stack[depth++] = node->childs[1];
    } else {
      callback.process(static_cast<btBroadphaseProxy*>(node->data));
    }
  } while (depth);
}

}  // namespace

void Broadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& callback,
                         const btVector3& aabbMin, const btVector3& aabbMax, LayerMask layers) {
  (void)rayTo;
  // A callback may start another query. Sharing the member stack would overwrite the nodes the
  // outer walk still has to visit, so an inner query gets its own.
  btNodeStack nested;
  btNodeStack& stack = depth_ == 0 ? rayStack_ : nested;
  ++depth_;
  for (int set = 0; set < 2; ++set)
    if (treeLayers_[set] & layers) walkRay(m_sets[set].m_root, rayFrom, callback, aabbMin, aabbMax, stack);
  --depth_;
}

void Broadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& callback,
                         const btVector3& aabbMin, const btVector3& aabbMax) {
  rayTest(rayFrom, rayTo, callback, aabbMin, aabbMax, kAllLayers);
}

void Broadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                          btBroadphaseAabbCallback& callback) {
  BoxLeaf leaf(callback);
  const ATTRIBUTE_ALIGNED16(btDbvtVolume) bounds = btDbvtVolume::FromMM(aabbMin, aabbMax);
  btNodeStack nested;
  btNodeStack& stack = depth_ == 0 ? boxStack_ : nested;
  ++depth_;
  // Both trees are walked whatever their layers; sorting out unwanted layers is up to the
  // callback.
  for (btDbvt& set : m_sets) set.collideTVNoStackAlloc(set.m_root, bounds, stack, leaf);
  --depth_;
}

btBroadphaseProxy* Broadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                           void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                           btDispatcher* dispatcher) {
  btBroadphaseProxy* proxy = btDbvtBroadphase::createProxy(
      aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup, collisionFilterMask, dispatcher);
  // The layers are read through the collision object's user pointer, so that must be set before
  // the object is added. Without it the proxy counts as being on every layer.
  noteMoved(proxy);
  return proxy;
}

void Broadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                         btDispatcher* dispatcher) {
  btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
  noteMoved(proxy);
}

void Broadphase::setAabbForceUpdate(btBroadphaseProxy* proxy, const btVector3& aabbMin,
                                    const btVector3& aabbMax, btDispatcher* dispatcher) {
  btDbvtBroadphase::setAabbForceUpdate(proxy, aabbMin, aabbMax, dispatcher);
  noteMoved(proxy);
}

void Broadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
  btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
  // Resting proxies have just moved to the fixed tree; the union only ever grew till now.
  recountLayers();
}

// A proxy that moves lands in the dynamic tree, perhaps with layers that just changed.
void Broadphase::noteMoved(btBroadphaseProxy* proxy) {
  if (!proxy) return;
  const LayerMask layers = layersOf(proxy);
  treeLayers_[DYNAMIC_SET] |= layers;
  treeLayers_[FIXED_SET] |= layers;  // a forced update of a fixed proxy may keep it there
}

// Visits every leaf, so the cost grows with the number of proxies. This is the one place where a
// union can shrink; an empty tree ends at 0 and is then skipped by every ray.
void Broadphase::recountLayers() {
  for (int set = 0; set < 2; ++set) {
    LayerSum sum;
    if (m_sets[set].m_root) btDbvt::enumLeaves(m_sets[set].m_root, sum);
    treeLayers_[set] = sum.layers;
  }
}

}  // namespace dl::phys
