// Rays and sweeps against each collider shape: exact distances and normals, the nearest of
// several, grazing misses, and layers that change while the scene rests.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "PhysicsFixture.h"

namespace dl::test {
namespace {

// Casts rays, balls and capsules at known shapes and compares the hits with distances, normals and
// points worked out by hand. ShapeScene builds one target at the origin for the parameterised ray,
// sweep and graze tests, so each expected number follows from that target's size and the start
// point. The remaining tests build scenes of several objects to check which one a query picks, and
// how layers, movement and newly added colliders show up between steps.
constexpr int kEnemyLayer = 8;

enum class Shape { Box, TurnedBox, StretchedBox, Sphere, Capsule };

struct ShapeRayCase {
  const char* name;
  Shape shape;
  Vec3 origin;
  Vec3 direction;
  bool hits;
  float distance;
  Vec3 normal;
};

class ShapeScene : public PhysicsFixture {
 protected:
  // A 1 m box, a 1 m box turned 30 degrees about +Y, a 1 m box on an object scaled 2x along X,
  // a 0.5 m ball, or an upright capsule of radius 0.4 and height 1.8, at the origin.
  void build(Shape s) {
    SceneObject& o = object("target", Vec3(0.0f));
    switch (s) {
      case Shape::Box:
        box(o, Vec3(1.0f));
        break;
      case Shape::TurnedBox:
        o.transform().setRotation(fromEulerDegrees(Vec3(0.0f, 30.0f, 0.0f)));
        // The edge is 2, so the half extent is 1. That is the 1 in kTurnedEntry's 1 / cos 30, and
        // the reason reach() can add cos 30 and sin 30 without a factor.
        box(o, Vec3(2.0f));
        break;
      case Shape::StretchedBox:
        // The scale doubles the half extent along X from 0.5 to 1, so a ray from x = -5 meets the
        // face after 4 m. Ignoring the scale would give 4.5.
        o.transform().setLocalScale(Vec3(2.0f, 1.0f, 1.0f));
        box(o, Vec3(1.0f));
        break;
      case Shape::Sphere:
        o.addComponent<SphereCollider>().radius = 0.5f;
        break;
      case Shape::Capsule: {
        auto& c = o.addComponent<CapsuleCollider>();
        c.radius = 0.4f;
        // The height includes both caps: the top is at 0.9 and the cap centres are at 0.9 - 0.4 =
        // 0.5 above and below the middle. The shoulder rows depend on that 0.5.
        c.height = 1.8f;
        break;
      }
    }
  }
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one the fixture already has.
class ShapeRayTest : public ShapeScene, public ::testing::WithParamInterface<ShapeRayCase> {};

TEST_P(ShapeRayTest, HitsTheSurfaceWithItsNormal) {
  const ShapeRayCase& c = GetParam();
  build(c.shape);
  // No step runs between build() and this call, so the query has to see a collider that was only
  // just added.
  auto hit = physics.raycast(c.origin, c.direction);
  if (!c.hits) {
    // The streamed message is evaluated only when the expectation fails, which is when hit holds a
    // value, so the dereference never touches an empty result.
    EXPECT_FALSE(hit) << "hit at " << hit->distance;
    return;
  }
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, c.distance, 2e-3f);
  // Directions need not be unit length, but distances are in metres along the ray. BoxSlanted's
  // direction has length 1.00125, so reaching x = -0.5 takes 4.5 * 1.00125 = 4.5056. A distance
  // counted in multiples of the raw direction would be 4.5 and miss the 2e-3 tolerance.
  const Vec3 dir = glm::normalize(c.direction);
  EXPECT_NEAR(glm::length(hit->point - (c.origin + dir * c.distance)), 0.0f, 2e-3f);
  EXPECT_NEAR(glm::length(hit->normal - c.normal), 0.0f, 2e-3f)
      << hit->normal.x << " " << hit->normal.y << " " << hit->normal.z;
  // Every hit is also found by the all-hits query, at the same distance.
  auto all = physics.raycastAll(c.origin, c.direction);
  // Exactly one entry: a single collider must not be listed twice, for instance once for entry and
  // once for exit.
  ASSERT_EQ(all.size(), 1u);
  EXPECT_NEAR(all[0].distance, hit->distance, 1e-4f);
}

// The turned box, seen along +Z, is entered through a face 1 / cos 30 from its centre.
const float kTurnedEntry = 5.0f - 1.0f / std::cos(glm::radians(30.0f));
// The box's near face normal turned by the same 30 degrees as the box. Below 45 degrees the ray
// through the centre still enters by that face, at 5 - 1.1547 = 3.8453.
const Vec3 kTurnedFace = glm::normalize(fromEulerDegrees(Vec3(0.0f, 30.0f, 0.0f)) * -kForward);
// CapsuleShoulder passes at y = 0.8, which is 0.3 above the cap centre at 0.5. The surface there
// is sqrt(0.16 - 0.09) = 0.2646 from the axis, so the hit comes at 4.7354 with normal (-0.2646,
// 0.3) / 0.4.
const float kCapRise = std::sqrt(0.4f * 0.4f - 0.3f * 0.3f);

INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeRayTest,
    ::testing::Values(
        ShapeRayCase{"BoxFace", Shape::Box, Vec3(0.2f, 0.3f, -5.0f), kForward, true, 4.5f, -kForward},
        ShapeRayCase{"BoxTop", Shape::Box, Vec3(0.4f, 5.0f, -0.4f), -kUp, true, 4.5f, kUp},
        ShapeRayCase{"BoxSlanted", Shape::Box, Vec3(-5.0f, 0.0f, 0.0f), Vec3(1.0f, 0.0f, 0.05f), true,
                     4.5f * std::sqrt(1.0f + 0.05f * 0.05f), Vec3(-1.0f, 0.0f, 0.0f)},
        ShapeRayCase{"BoxPassesBeside", Shape::Box, Vec3(0.51f, 0.0f, -5.0f), kForward, false, 0.0f,
                     Vec3(0.0f)},
        ShapeRayCase{"TurnedBox", Shape::TurnedBox, Vec3(0.0f, 0.0f, -5.0f), kForward, true, kTurnedEntry,
                     kTurnedFace},
        ShapeRayCase{"StretchedBox", Shape::StretchedBox, Vec3(-5.0f, 0.1f, 0.1f), Vec3(1.0f, 0.0f, 0.0f),
                     true, 4.0f, Vec3(-1.0f, 0.0f, 0.0f)},
        ShapeRayCase{"SphereOffCentre", Shape::Sphere, Vec3(0.3f, 0.0f, -5.0f), kForward, true, 4.6f,
                     Vec3(0.6f, 0.0f, -0.8f)},
        ShapeRayCase{"SphereMissed", Shape::Sphere, Vec3(0.0f, 0.51f, -5.0f), kForward, false, 0.0f,
                     Vec3(0.0f)},
        ShapeRayCase{"CapsuleSide", Shape::Capsule, Vec3(-5.0f, 0.2f, 0.0f), Vec3(1.0f, 0.0f, 0.0f), true,
                     4.6f, Vec3(-1.0f, 0.0f, 0.0f)},
        ShapeRayCase{"CapsuleTop", Shape::Capsule, Vec3(0.0f, 5.0f, 0.0f), -kUp, true, 4.1f, kUp},
        ShapeRayCase{"CapsuleShoulder", Shape::Capsule, Vec3(-5.0f, 0.8f, 0.0f), Vec3(1.0f, 0.0f, 0.0f), true,
                     5.0f - kCapRise, Vec3(-kCapRise / 0.4f, 0.75f, 0.0f)},
        ShapeRayCase{"CapsuleAboveTheShoulder", Shape::Capsule, Vec3(-5.0f, 0.91f, 0.0f),
                     Vec3(1.0f, 0.0f, 0.0f), false, 0.0f, Vec3(0.0f)},
        // A ray from inside a collider does not see it.
        ShapeRayCase{"InsideBox", Shape::Box, Vec3(0.0f), kForward, false, 0.0f, Vec3(0.0f)},
        ShapeRayCase{"InsideSphere", Shape::Sphere, Vec3(0.1f, 0.0f, 0.0f), kForward, false, 0.0f,
                     Vec3(0.0f)},
        ShapeRayCase{"InsideCapsule", Shape::Capsule, Vec3(0.0f, 0.7f, 0.0f), kUp, false, 0.0f, Vec3(0.0f)}),
    [](const auto& tp) { return std::string(tp.param.name); });

// Every row is expected to hit. The normal points from the target toward the ball, and the point
// lies on the target's surface, not at the ball's centre.
struct SweepCase {
  const char* name;
  Shape shape;
  Vec3 origin;
  Vec3 direction;
  float distance;  // how far the 0.25 m ball moves before it touches
  Vec3 normal;
  Vec3 point;
};

class SphereSweepTest : public ShapeScene, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(SphereSweepTest, StopsWhereTheBallFirstTouches) {
  const SweepCase& c = GetParam();
  build(c.shape);
  auto hit = physics.sphereCast(c.origin, 0.25f, c.direction);
  ASSERT_TRUE(hit);
  // The distance is the travel of the ball's centre, so a face is met one radius earlier than by a
  // ray: BoxFace gives 4.25 here against 4.5 above.
  EXPECT_NEAR(hit->distance, c.distance, 5e-3f);
  EXPECT_NEAR(glm::length(hit->normal - c.normal), 0.0f, 1e-2f)
      << hit->normal.x << " " << hit->normal.y << " " << hit->normal.z;
  // Checked apart from the distance because the touched point can lie beside the path. In BoxEdge
  // the centre travels at x = 0.6 while the contact is on the edge at x = 0.5.
  EXPECT_NEAR(glm::length(hit->point - c.point), 0.0f, 1e-2f)
      << hit->point.x << " " << hit->point.y << " " << hit->point.z;
}

// Touching a box edge or corner, or a round shape, off centre: the ball's centre is then the
// ball's radius from the touched point, along the normal.
const float kEdgeDepth = std::sqrt(0.25f * 0.25f - 0.1f * 0.1f);
// The centre passes 0.1 outside the corner in both X and Y, which uses up 2 * 0.01 of the squared
// radius: sqrt(0.0625 - 0.02) = 0.2062. The ball therefore stops at 4.2938, a little later than
// the 4.2709 of the edge row.
const float kCornerDepth = std::sqrt(0.25f * 0.25f - 2.0f * 0.1f * 0.1f);
const float kBallDepth = std::sqrt(0.75f * 0.75f - 0.3f * 0.3f);
// The centre stops on a plane 0.25 outside the face. Measured along Z instead of the normal, that
// gap is 0.25 / cos 30 = 0.2887, so the entry is 3.8453 - 0.2887 = 3.5566.
const float kTurnedBallEntry = kTurnedEntry - 0.25f / std::cos(glm::radians(30.0f));

INSTANTIATE_TEST_SUITE_P(
    Shapes, SphereSweepTest,
    ::testing::Values(
        SweepCase{"BoxFace", Shape::Box, Vec3(0.1f, 0.2f, -5.0f), kForward, 4.25f, -kForward,
                  Vec3(0.1f, 0.2f, -0.5f)},
        SweepCase{"BoxEdge", Shape::Box, Vec3(0.6f, 0.0f, -5.0f), kForward, 4.5f - kEdgeDepth,
                  Vec3(0.4f, 0.0f, -kEdgeDepth / 0.25f), Vec3(0.5f, 0.0f, -0.5f)},
        SweepCase{"BoxCorner", Shape::Box, Vec3(0.6f, 0.6f, -5.0f), kForward, 4.5f - kCornerDepth,
                  Vec3(0.4f, 0.4f, -kCornerDepth / 0.25f), Vec3(0.5f, 0.5f, -0.5f)},
        SweepCase{"TurnedBoxFace", Shape::TurnedBox, Vec3(0.0f, 0.0f, -5.0f), kForward, kTurnedBallEntry,
                  kTurnedFace, Vec3(0.0f, 0.0f, kTurnedBallEntry - 5.0f) - 0.25f * kTurnedFace},
        SweepCase{"Sphere", Shape::Sphere, Vec3(0.3f, 0.0f, -5.0f), kForward, 5.0f - kBallDepth,
                  Vec3(0.3f, 0.0f, -kBallDepth) / 0.75f, Vec3(0.2f, 0.0f, -kBallDepth * 0.5f / 0.75f)},
        SweepCase{"CapsuleSide", Shape::Capsule, Vec3(-5.0f, 0.2f, 0.0f), Vec3(1.0f, 0.0f, 0.0f), 4.35f,
                  Vec3(-1.0f, 0.0f, 0.0f), Vec3(-0.4f, 0.2f, 0.0f)},
        SweepCase{"CapsuleTop", Shape::Capsule, Vec3(0.0f, 5.0f, 0.0f), -kUp, 3.85f, kUp,
                  Vec3(0.0f, 0.9f, 0.0f)}),
    [](const auto& tp) { return std::string(tp.param.name); });

class ShapeQueriesTest : public PhysicsFixture {};

TEST_F(ShapeQueriesTest, NearestHitWinsWhateverTheOrderTheyWereAdded) {
  // Registered far to near, so the far ones are met first by any walk in registration order.
  for (int i = 5; i >= 1; --i) staticBox("box" + std::to_string(i), Vec3(0.0f, 0.0f, 3.0f * i), Vec3(1.0f));
  step(3);
  auto hit = physics.raycast(Vec3(0.0f), kForward);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->name(), "box1");
  // box1 is centred at z = 3 with half extent 0.5, so its front face is at 2.5. The 0.25 ball
  // below stops at 2.25.
  EXPECT_NEAR(hit->distance, 2.5f, 1e-3f);
  auto sweep = physics.sphereCast(Vec3(0.0f), 0.25f, kForward);
  ASSERT_TRUE(sweep);
  EXPECT_EQ(sweep->object->name(), "box1");
  EXPECT_NEAR(sweep->distance, 2.25f, 1e-2f);
  auto all = physics.raycastAll(Vec3(0.0f), kForward);
  ASSERT_EQ(all.size(), 5u) << "the all-hits query still sees past the nearest";
  // The farthest box, centred at z = 15, has to come last although it was added first, so the list
  // cannot simply be in registration order.
  EXPECT_EQ(all.back().object->name(), "box5");
}

TEST_F(ShapeQueriesTest, RestingColliderIsFoundOnTheLayerItMovesTo) {
  SceneObject& crate = staticBox("crate", Vec3(0.0f, 0.0f, 5.0f), Vec3(1.0f));
  step(5);  // long enough to count as resting
  const LayerMask enemies = layerBit(kEnemyLayer);
  // The crate starts on layer 0. Without this miss, a query that ignored its mask would pass the
  // check after the layer change as well.
  EXPECT_FALSE(physics.raycast(Vec3(0.0f), kForward, kInfiniteDistance, enemies));
  crate.setLayer(kEnemyLayer);
  step();  // layer changes are taken up by the step
  auto hit = physics.raycast(Vec3(0.0f), kForward, kInfiniteDistance, enemies);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, &crate);
  // Resting a second time checks that the crate is filed under its new layer once it settles, and
  // the last expectation that it has left the old one.
  step(5);
  EXPECT_TRUE(physics.raycast(Vec3(0.0f), kForward, kInfiniteDistance, enemies)) << "and after resting again";
  EXPECT_FALSE(physics.raycast(Vec3(0.0f), kForward, kInfiniteDistance, layerBit(0)));
}

TEST_F(ShapeQueriesTest, RaysForOneLayerSeeItAmongMovingAndRestingThings) {
  staticBox("wall", Vec3(0.0f, 0.0f, 10.0f), Vec3(4.0f, 4.0f, 0.5f));
  SceneObject& walker = object("walker", Vec3(0.0f, 0.0f, 5.0f));
  walker.setLayer(kEnemyLayer);
  auto& capsule = walker.addComponent<CapsuleCollider>();
  capsule.radius = 0.4f;
  capsule.height = 1.8f;
  walker.addComponent<RigidBody>().isKinematic = true;
  for (int i = 0; i < 10; ++i) {
    // Moves 1 cm per step, up to 0.09 m. That keeps the walker in motion yet well within its 0.4
    // radius of the ray at x = 0, so each pass must still hit it.
    walker.transform().setPosition(Vec3(0.01f * static_cast<float>(i), 0.0f, 5.0f));
    step();
    // The walker at z = 5 stands in front of the wall at z = 10, so this ray finds the wall only
    // if the mask drops the walker before the nearest hit is chosen.
    auto world = physics.raycast(Vec3(0.0f), kForward, kInfiniteDistance, layerBit(0));
    ASSERT_TRUE(world);
    EXPECT_EQ(world->object->name(), "wall") << "the walker is on another layer";
    auto enemy = physics.raycast(Vec3(0.0f), kForward, kInfiniteDistance, layerBit(kEnemyLayer));
    ASSERT_TRUE(enemy);
    EXPECT_EQ(enemy->object, &walker);
    // With both layers allowed, the nearer one wins: the walker's surface lies at about 4.6 and
    // the wall's face at 9.75.
    auto both = physics.raycast(Vec3(0.0f), kForward, kInfiniteDistance, layerBit(0) | layerBit(kEnemyLayer));
    ASSERT_TRUE(both);
    EXPECT_EQ(both->object, &walker);
  }
}

TEST_F(ShapeQueriesTest, ColliderAddedOrMovedBetweenStepsIsFoundAtOnce) {
  SceneObject& walker = object("walker", Vec3(5.0f, 0.0f, 5.0f));
  walker.setLayer(kEnemyLayer);
  walker.addComponent<SphereCollider>().radius = 0.5f;
  walker.addComponent<RigidBody>().isKinematic = true;
  SceneObject& far = staticBox("far", Vec3(-5.0f, 0.0f, 20.0f), Vec3(1.0f));
  // Steps with one body moving while "far" stays still, so the scene holds both kinds before
  // anything is added. The walker is off the ray's path and on another layer, and cannot be the
  // hit.
  for (int i = 0; i < 5; ++i) {
    walker.transform().setPosition(Vec3(5.0f, 0.0f, 5.0f + 0.1f * static_cast<float>(i)));
    step();
  }
  const LayerMask world = layerBit(0);
  staticBox("new", Vec3(0.0f, 0.0f, 3.0f), Vec3(1.0f));
  auto added = physics.raycast(Vec3(0.0f), kForward, kInfiniteDistance, world);
  ASSERT_TRUE(added);
  EXPECT_EQ(added->object->name(), "new");
  // The moved box now has its front face at z = 1, ahead of the one at 2.5 on "new". A query still
  // using the old position, off to the side at x = -5, would return "new" instead.
  far.transform().setPosition(Vec3(0.0f, 0.0f, 1.5f));
  auto moved = physics.raycast(Vec3(0.0f), kForward, kInfiniteDistance, world);
  ASSERT_TRUE(moved);
  EXPECT_EQ(moved->object, &far);
}

struct GrazeCase {
  const char* name;
  Shape target;
  float clearance;  // between the swept shape and the target at their closest; negative overlaps
};

class GrazeTest : public ShapeScene, public ::testing::WithParamInterface<GrazeCase> {
 protected:
  // How far the target reaches toward +X from its centre (the sweeps pass it on that side).
  static float reach(Shape s) {
    switch (s) {
      case Shape::Box:
        return 0.5f;
      case Shape::TurnedBox:
        // The half extents are 1, so turning by 30 degrees carries a vertical edge out to 0.866 +
        // 0.5 = 1.366, well past where a face would reach.
        return std::cos(glm::radians(30.0f)) + std::sin(glm::radians(30.0f));  // a corner
      case Shape::StretchedBox:
        return 1.0f;
      case Shape::Sphere:
        return 0.5f;
      case Shape::Capsule:
        return 0.4f;
    }
    // Every enumerator has returned by now; this covers the path that remains after a switch
    // without a default.
    return 0.0f;
  }
};

TEST_P(GrazeTest, SweepsTouchOnlyWhatTheyReach) {
  const GrazeCase& c = GetParam();
  build(c.target);
  constexpr float kRadius = 0.25f;
  // For the box this is 0.5 + 0.25 + 0.02 = 0.77 when clear and 0.73 when touching, so a bound
  // that is too loose or too tight by more than 2 cm flips a row.
  const float x = reach(c.target) + kRadius + c.clearance;
  const bool touches = c.clearance < 0.0f;
  // The 10 m limit takes the ball from z = -5 to z = 5, right past the target, so a miss cannot
  // come from stopping short.
  auto ball = physics.sphereCast(Vec3(x, 0.0f, -5.0f), kRadius, kForward, 10.0f);
  EXPECT_EQ(ball.has_value(), touches) << "sphere";
  // The upright segment spans y = 0, where the round targets are widest, and stays within the
  // straight sides of the others. The capsule thus has the same clearance as the ball, and one
  // expected result serves both.
  auto capsule = physics.capsuleCast(Vec3(x, -0.3f, -5.0f), Vec3(x, 0.3f, -5.0f), kRadius, kForward, 10.0f);
  EXPECT_EQ(capsule.has_value(), touches) << "capsule";
}

INSTANTIATE_TEST_SUITE_P(Targets, GrazeTest,
                         ::testing::Values(GrazeCase{"BoxClear", Shape::Box, 0.02f},
                                           GrazeCase{"BoxTouched", Shape::Box, -0.02f},
                                           GrazeCase{"TurnedBoxClear", Shape::TurnedBox, 0.02f},
                                           GrazeCase{"TurnedBoxTouched", Shape::TurnedBox, -0.02f},
                                           GrazeCase{"StretchedBoxClear", Shape::StretchedBox, 0.02f},
                                           GrazeCase{"StretchedBoxTouched", Shape::StretchedBox, -0.02f},
                                           GrazeCase{"SphereClear", Shape::Sphere, 0.02f},
                                           GrazeCase{"SphereTouched", Shape::Sphere, -0.02f},
                                           GrazeCase{"CapsuleClear", Shape::Capsule, 0.02f},
                                           GrazeCase{"CapsuleTouched", Shape::Capsule, -0.02f}),
                         [](const auto& tp) { return std::string(tp.param.name); });

}  // namespace
}  // namespace dl::test
