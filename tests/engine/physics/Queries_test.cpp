// Ray, line, sweep and overlap queries against hand-built scenes.
#include <gtest/gtest.h>

#include <string>

#include "PhysicsFixture.h"

namespace dl::test {
namespace {

// Checks the scene queries of the physics world against boxes whose faces lie at known distances.
// One fixture lays out a row of boxes along +Z, and its tests send rays, lines, swept shapes and
// overlap spheres through it, comparing object, distance, point and order with values worked out
// by hand. The remaining tests build small scenes of their own and move transforms between
// queries, with no physics step in between, to check that results follow the current poses. In
// those tests the order of step, move and query is the thing under test, so reordering the lines
// changes what is proved.
constexpr int kEnemyLayer = 8;

// Along +Z from the origin: a trigger at 2, a box on the ignore-ray layer at 3, a plain box at
// 5 and an enemy-layer box at 10, each 1 m deep.
class QueriesTest : public PhysicsFixture {
 protected:
  // Creation order (wall, enemy, glass, zone) differs from the order along the ray (zone, glass,
  // wall, enemy). The tests below rely on this to tell sorting by distance from registration
  // order, so keep it when adding boxes.
  void SetUp() override {
    wall = &staticBox("wall", Vec3(0.0f, 0.0f, 5.0f), Vec3(1.0f));
    enemy = &staticBox("enemy", Vec3(0.0f, 0.0f, 10.0f), Vec3(1.0f), kEnemyLayer);
    glass = &staticBox("glass", Vec3(0.0f, 0.0f, 3.0f), Vec3(1.0f), kIgnoreRaycastLayer);
    zone = &staticBox("zone", Vec3(0.0f, 0.0f, 2.0f), Vec3(1.0f));
    zone->getComponent<BoxCollider>()->isTrigger = true;
  }
  SceneObject* wall = nullptr;
  SceneObject* enemy = nullptr;
  SceneObject* glass = nullptr;
  SceneObject* zone = nullptr;
};

// One row of the raycast table. `distance` is compared only when `expected` names an object, so
// rows for a miss leave it at 0.
struct RayCase {
  const char* name;
  Vec3 origin;
  Vec3 direction;
  float maxDistance;
  LayerMask mask;
  bool triggers;
  const char* expected;  // object name, or nullptr for a miss
  float distance;
};

class RaycastTest : public QueriesTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RaycastTest, FindsTheNearestMatchingCollider) {
  const RayCase& c = GetParam();
  auto hit = physics.raycast(c.origin, c.direction, c.maxDistance, c.mask, c.triggers);
  if (!c.expected) {
    // The streamed text is evaluated only when the expectation fails, so an empty `hit` is not
    // dereferenced here.
    EXPECT_FALSE(hit) << "hit " << hit->object->name();
    return;
  }
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->name(), c.expected);
  EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
  // Distances are in metres whatever the length of the given direction. With direction (0, 0, 7)
  // the hit at 4.5 must lie at z = 4.5; multiplying by the raw vector would give 31.5.
  const Vec3 dir = glm::normalize(c.direction);
  EXPECT_NEAR(glm::length(hit->point - (c.origin + dir * c.distance)), 0.0f, 1e-3f);
  // Exactly opposite holds because the rays that hit in this table meet a box face square on; a
  // slanted ray would need another check.
  EXPECT_NEAR(glm::dot(hit->normal, dir), -1.0f, 1e-3f) << "faces the ray";
  EXPECT_EQ(hit->collider, hit->object->getComponent<BoxCollider>());
  // For a collider without a rigid body the transform is that of its own object;
  // OverlapSphereSeesBodyParts covers the case with a body above it.
  EXPECT_EQ(hit->transform, &hit->object->transform());
}

constexpr LayerMask kEnemyOnly = layerBit(kEnemyLayer);
const Vec3 kO(0.0f);

// Distances run to the near face: the wall is centred at 5 and 1 m deep, so it is met at 4.5,
// which 4.4 misses and 4.6 reaches. A ray starting inside the wall at z = 5 does not report it and
// meets the enemy's face at 9.5, again 4.5 away. Backwards from 20, the first face is the enemy's
// far one at 10.5, hence 9.5.
INSTANTIATE_TEST_SUITE_P(
    Scene, RaycastTest,
    ::testing::Values(
        RayCase{"DefaultSkipsTriggerAndIgnoreLayer", kO, kForward, kInfiniteDistance, kDefaultRaycastLayers,
                false, "wall", 4.5f},
        RayCase{"AllLayersHitTheIgnoreLayer", kO, kForward, kInfiniteDistance, kAllLayers, false, "glass",
                2.5f},
        RayCase{"TriggersWhenAsked", kO, kForward, kInfiniteDistance, kDefaultRaycastLayers, true, "zone",
                1.5f},
        RayCase{"MaskPicksTheEnemy", kO, kForward, kInfiniteDistance, kEnemyOnly, false, "enemy", 9.5f},
        RayCase{"UnnormalisedDirection", kO, Vec3(0.0f, 0.0f, 7.0f), kInfiniteDistance, kDefaultRaycastLayers,
                false, "wall", 4.5f},
        RayCase{"TooShort", kO, kForward, 4.4f, kDefaultRaycastLayers, false, nullptr, 0.0f},
        RayCase{"JustLongEnough", kO, kForward, 4.6f, kDefaultRaycastLayers, false, "wall", 4.5f},
        RayCase{"StartsInsideTheWall", Vec3(0.0f, 0.0f, 5.0f), kForward, kInfiniteDistance,
                kDefaultRaycastLayers, false, "enemy", 4.5f},
        RayCase{"Backwards", Vec3(0.0f, 0.0f, 20.0f), -kForward, kInfiniteDistance, kDefaultRaycastLayers,
                false, "enemy", 9.5f},
        RayCase{"Beside", Vec3(2.0f, 0.0f, 0.0f), kForward, kInfiniteDistance, kAllLayers, true, nullptr,
                0.0f},
        RayCase{"ZeroDirection", kO, Vec3(0.0f), kInfiniteDistance, kAllLayers, true, nullptr, 0.0f},
        RayCase{"NoLayers", kO, kForward, kInfiniteDistance, 0u, true, nullptr, 0.0f}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(QueriesTest, LinecastStopsAtItsEnd) {
  // Ends 0.1 m short of the wall's face at 4.5.
  EXPECT_FALSE(physics.linecast(Vec3(0.0f), Vec3(0.0f, 0.0f, 4.4f)));
  auto hit = physics.linecast(Vec3(0.0f), Vec3(0.0f, 0.0f, 6.0f));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, wall);
  // The trigger spans 1.5 to 2.5, so a line ending inside it at 2.2 still counts as a hit.
  EXPECT_TRUE(physics.linecast(Vec3(0.0f), Vec3(0.0f, 0.0f, 2.2f), kDefaultRaycastLayers, true));
}

TEST_F(QueriesTest, RaycastAllListsEveryMatchNearestFirst) {
  std::vector<std::string> names;
  // The default arguments drop the trigger and the ignore-ray layer, leaving two of the four
  // boxes.
  for (const RaycastHit& h : physics.raycastAll(Vec3(0.0f), kForward)) names.push_back(h.object->name());
  EXPECT_EQ(names, (std::vector<std::string>{"wall", "enemy"}));

  std::vector<RaycastHit> hits;
  physics.raycastAll(Vec3(0.0f), kForward, 100.0f, hits, kAllLayers, true);
  names.clear();
  for (const RaycastHit& h : hits) names.push_back(h.object->name());
  EXPECT_EQ(names, (std::vector<std::string>{"zone", "glass", "wall", "enemy"}));
  // Guards the indexing below; hits[2] is the wall, third along the ray.
  ASSERT_EQ(hits.size(), 4u);
  EXPECT_NEAR(hits[2].distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hits[2].point.z, 4.5f, 1e-3f);
}

TEST_F(QueriesTest, OverlapSphereFindsTouchingCollidersInRegistrationOrder) {
  auto names = [](const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (Collider* c : cs) out.push_back(c->object().name());
    return out;
  };
  using Names = std::vector<std::string>;
  EXPECT_EQ(names(physics.overlapSphere(Vec3(0.0f, 0.0f, 5.0f), 0.2f)), Names{"wall"}) << "inside counts";
  // The far face is at 5.5: radius 0.6 around z = 6 reaches 5.4 and overlaps, while 0.4 on the
  // next line reaches only 5.6.
  EXPECT_EQ(names(physics.overlapSphere(Vec3(0.0f, 0.0f, 6.0f), 0.6f)), Names{"wall"}) << "touching counts";
  EXPECT_TRUE(physics.overlapSphere(Vec3(0.0f, 0.0f, 6.0f), 0.4f).empty());
  // Unlike a raycast, an overlap with default arguments includes the ignore-ray layer, but still
  // not triggers. By distance the glass would come before the enemy, so this also pins
  // registration order.
  EXPECT_EQ(names(physics.overlapSphere(Vec3(0.0f, 0.0f, 6.0f), 10.0f)), (Names{"wall", "enemy", "glass"}));
  EXPECT_EQ(names(physics.overlapSphere(Vec3(0.0f, 0.0f, 6.0f), 10.0f, kAllLayers, true)),
            (Names{"wall", "enemy", "glass", "zone"}));
  EXPECT_EQ(names(physics.overlapSphere(Vec3(0.0f, 0.0f, 6.0f), 10.0f, kEnemyOnly)), Names{"enemy"});
}

// The head is a child object with its own collider and layer but no rigid body, so it belongs to
// the soldier's body.
TEST_F(QueriesTest, OverlapSphereSeesBodyParts) {
  SceneObject& soldier = object("soldier", Vec3(5.0f, 0.0f, 0.0f));
  soldier.addComponent<RigidBody>().isKinematic = true;
  auto& torso = soldier.addComponent<CapsuleCollider>();
  SceneObject& head = object("head", Vec3(5.0f, 1.3f, 0.0f), &soldier.transform());
  head.setLayer(kEnemyLayer);
  auto& headBall = head.addComponent<SphereCollider>();
  headBall.radius = 0.2f;
  std::vector<Collider*> found;
  physics.overlapSphere(Vec3(5.0f, 0.0f, 0.0f), 3.0f, found);
  EXPECT_EQ(found, (std::vector<Collider*>{&torso, &headBall}));
  // The same vector is passed again while still holding two entries; expecting one shows that the
  // call replaces the contents instead of appending.
  physics.overlapSphere(Vec3(5.0f, 0.0f, 0.0f), 3.0f, found, kEnemyOnly);
  EXPECT_EQ(found, (std::vector<Collider*>{&headBall}));
  auto hit = physics.raycast(Vec3(5.0f, 1.3f, -5.0f), kForward);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &headBall);
  // The collider tells which part was hit, the transform which body owns it: the soldier's, not
  // the head's.
  EXPECT_EQ(hit->transform, &soldier.transform());
  auto torsoOnly = physics.raycast(Vec3(5.0f, 1.3f, -5.0f), kForward, kInfiniteDistance, layerBit(0));
  EXPECT_FALSE(torsoOnly) << "the head's layer is its own, not the body's";
}

TEST_F(QueriesTest, SweepsStopWhereTheShapeTouches) {
  auto sphere = physics.sphereCast(Vec3(0.0f), 0.5f, kForward);
  ASSERT_TRUE(sphere);
  EXPECT_EQ(sphere->object, wall);
  // Distance is how far the centre travels, 4.5 - 0.5 = 4.0, while the point lies on the wall's
  // face at 4.5.
  EXPECT_NEAR(sphere->distance, 4.0f, 1e-2f);
  EXPECT_NEAR(sphere->point.z, 4.5f, 1e-2f);
  EXPECT_NEAR(sphere->normal.z, -1.0f, 1e-3f);
  // Passes beside the wall's edge with a thin sphere, not with a fat one.
  EXPECT_EQ(physics.sphereCast(Vec3(0.8f, 0.0f, 0.0f), 0.2f, kForward, 20.0f, kEnemyOnly | 1u), std::nullopt);
  // The wall's edge is at x = 0.5. From x = 0.8, radius 0.4 reaches in to 0.4 and hits; radius 0.2
  // reaches only 0.6 and passes.
  auto fat = physics.sphereCast(Vec3(0.8f, 0.0f, 0.0f), 0.4f, kForward);
  ASSERT_TRUE(fat);
  EXPECT_EQ(fat->object, wall);
  // The two points are the centres of the end spheres, so the front of the capsule leads by its
  // radius: 4.5 - 0.3 = 4.2.
  auto capsule = physics.capsuleCast(Vec3(0.0f, -0.5f, 0.0f), Vec3(0.0f, 0.5f, 0.0f), 0.3f, kForward);
  ASSERT_TRUE(capsule);
  EXPECT_NEAR(capsule->distance, 4.2f, 1e-2f);
  // Swept down at z = 0 this reaches only 0.3 m along z, and even the nearest box starts at 1.5.
  auto lying = physics.capsuleCast(Vec3(-0.5f, 2.0f, 0.0f), Vec3(0.5f, 2.0f, 0.0f), 0.3f, -kUp);
  EXPECT_FALSE(lying) << "nothing below at that spot";
}

// `kinematic` is read only when `body` is true.
struct TeleportCase {
  const char* name;
  bool body;
  bool kinematic;
};

class TeleportQueryTest : public PhysicsFixture, public ::testing::WithParamInterface<TeleportCase> {};

TEST_P(TeleportQueryTest, QueriesSeeAMoveBeforeTheNextStep) {
  const TeleportCase& c = GetParam();
  SceneObject& o = staticBox("thing", Vec3(0.0f, 0.0f, 5.0f), Vec3(1.0f));
  if (c.body) {
    RigidBody& rb = o.addComponent<RigidBody>();
    rb.isKinematic = c.kinematic;
    // Keeps the dynamic box from starting to fall during the step below.
    rb.useGravity = false;
  }
  step();
  ASSERT_TRUE(physics.raycast(Vec3(0.0f), kForward));
  o.transform().setPosition(Vec3(30.0f, 0.0f, 5.0f));
  EXPECT_FALSE(physics.raycast(Vec3(0.0f), kForward));
  auto hit = physics.raycast(Vec3(30.0f, 0.0f, 0.0f), kForward);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
  // Exactly one result: the collider is found at the new place, and found once.
  EXPECT_EQ(physics.overlapSphere(Vec3(30.0f, 0.0f, 5.0f), 0.1f).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, TeleportQueryTest,
                         ::testing::Values(TeleportCase{"Static", false, false},
                                           TeleportCase{"Dynamic", true, false},
                                           TeleportCase{"Kinematic", true, true}),
                         [](const auto& tp) { return std::string(tp.param.name); });

// Queries in a row with nothing moved skip the scan for moves; any move in between, of the
// collider's own object or of an ancestor, must still be seen by the very next query.
class QueriesInARowTest : public PhysicsFixture {};

TEST_F(QueriesInARowTest, EachQuerySeesTheMoveBeforeIt) {
  SceneObject& rig = object("rig", Vec3(0.0f, 0.0f, 5.0f));
  SceneObject& child = object("child", Vec3(0.0f, 0.0f, 5.0f), &rig.transform());
  box(child, Vec3(1.0f));
  step();
  struct Move {
    SceneObject* what;
    Vec3 to;
    bool onOriginLine;  // else on the line x = 30
  };
  // Positions are in world space, and the child keeps its offset from the rig. The second move
  // leaves it at x = 0 under a rig at 30, an offset of -30, so the rig at 60 puts it at 30 and the
  // rig at 30 puts it back at 0.
  const Move moves[] = {
      {&rig, Vec3(30.0f, 0.0f, 5.0f), false},  // the parent carries the collider
      {&child, Vec3(0.0f, 0.0f, 5.0f), true},  // the child alone
      {&rig, Vec3(60.0f, 0.0f, 5.0f), false},  // the parent again, the child 30 m behind it
      {&rig, Vec3(30.0f, 0.0f, 5.0f), true},
  };
  for (const Move& m : moves) {
    // This ray covers only z = -50 to -49, far from the box. It runs so that each move follows a
    // query that had nothing left to pick up.
    EXPECT_FALSE(physics.raycast(Vec3(0.0f, 0.0f, -50.0f), kForward, 1.0f)) << "a query with nothing moved";
    m.what->transform().setPosition(m.to);
    EXPECT_EQ(physics.raycast(Vec3(0.0f), kForward).has_value(), m.onOriginLine) << m.what->name();
    EXPECT_EQ(physics.raycast(Vec3(30.0f, 0.0f, 0.0f), kForward).has_value(), !m.onOriginLine)
        << m.what->name();
  }
}

// A scan may stop once it has seen every change since the last one; a change counted twice (two
// colliders on one object) or never (a part moving under its body) must not cut it short.
TEST_F(QueriesInARowTest, AMoveListedAfterASharedTransformIsSeen) {
  SceneObject& pair = staticBox("pair", Vec3(0.0f, 0.0f, 5.0f), Vec3(1.0f));
  // Two colliders now share one transform. If its move were counted once per collider, the count
  // would reach two, the number of transforms moved below, before `later` was looked at.
  pair.addComponent<SphereCollider>().radius = 0.5f;
  SceneObject& later = staticBox("later", Vec3(0.0f, 0.0f, 20.0f), Vec3(1.0f));
  step();
  ASSERT_TRUE(physics.raycast(Vec3(0.0f), kForward));
  // Lifted clear of both rays, so a hit can come only from `later`.
  pair.transform().setPosition(Vec3(0.0f, 50.0f, 5.0f));
  later.transform().setPosition(Vec3(30.0f, 0.0f, 5.0f));
  auto hit = physics.raycast(Vec3(30.0f, 0.0f, 0.0f), kForward);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, &later);
  EXPECT_FALSE(physics.raycast(Vec3(0.0f), kForward));
}

TEST_F(QueriesInARowTest, APartMovedUnderItsBodyIsSeen) {
  SceneObject& body = object("body", Vec3(0.0f, 0.0f, 5.0f));
  RigidBody& rb = body.addComponent<RigidBody>();
  rb.isKinematic = true;
  SceneObject& part = object("part", Vec3(0.0f, 0.0f, 5.0f), &body.transform());
  box(part, Vec3(1.0f));
  SceneObject& other = staticBox("other", Vec3(0.0f, 0.0f, 40.0f), Vec3(1.0f));
  step();
  ASSERT_TRUE(physics.raycast(Vec3(0.0f), kForward));
  other.transform().setPosition(Vec3(0.0f, 0.0f, 45.0f));
  // This query picks up the move of `other`, leaving the part's move below as the only change for
  // the next one to find.
  ASSERT_TRUE(physics.raycast(Vec3(0.0f), kForward));
  // Only the part's local position changes; the body's own transform stays put, so looking at the
  // body alone would miss this move.
  part.transform().setLocalPosition(Vec3(30.0f, 0.0f, 0.0f));
  EXPECT_TRUE(physics.raycast(Vec3(30.0f, 0.0f, 0.0f), kForward)) << "the part, 30 m aside";
  // With the part gone from the line, the ray runs on to `other`; a hit on `part` would mean its
  // old pose was still in use.
  auto hit = physics.raycast(Vec3(0.0f), kForward);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, &other);
}

// The counterpart of the teleport tests: with syncing switched off, a moved transform stays unseen
// until syncTransforms() is called. The wall then leaves the line and the ray reaches the enemy
// behind it.
TEST_F(QueriesTest, WithoutAutoSyncQueriesWaitForSyncTransforms) {
  step();
  physics.setAutoSyncTransforms(false);
  wall->transform().setPosition(Vec3(30.0f, 0.0f, 5.0f));
  auto stale = physics.raycast(Vec3(0.0f), kForward);
  ASSERT_TRUE(stale);
  EXPECT_EQ(stale->object, wall) << "still where Bullet last saw it";
  physics.syncTransforms();
  auto fresh = physics.raycast(Vec3(0.0f), kForward);
  ASSERT_TRUE(fresh);
  EXPECT_EQ(fresh->object, enemy);
}

}  // namespace
}  // namespace dl::test
