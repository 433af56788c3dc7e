// Transforms: hierarchy, world/local conversion, Euler angles and look rotations.
#include <gtest/gtest.h>

#include "engine/core/World.h"

namespace dl {
namespace {

// Checks rotation helpers and scene transforms against poses worked out by hand. The Math tests
// pin the axis conventions that the transform tests build on; the latter set up small hierarchies
// in a World of their own, change one node and read the effect back. Vectors are compared per
// component within a tolerance, since rotations leave rounding error.
void expectVec(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Math, EulerRoundTripAndAxisConventions) {
  const Vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {350, 90.5f, 0}, {45, 0, 0}, {0, 270, 0}, {80, 170, 10}};
  for (const Vec3& e : cases) {
    SCOPED_TRACE(testing::Message() << e.x << "," << e.y << "," << e.z);
    const Vec3 back = toEulerDegrees(fromEulerDegrees(e));
    const Quat q1 = fromEulerDegrees(e), q2 = fromEulerDegrees(back);
    // A quaternion and its negative are the same rotation, so equal rotations may give a dot
    // product of 1 or -1. The angles are not compared, because a pitch of 350 may come back as
    // -10.
    EXPECT_NEAR(std::abs(glm::dot(q1, q2)), 1.0f, 1e-5f) << "same rotation back";
  }
  expectVec(fromEulerDegrees({0, 90, 0}) * kForward, kRight);   // positive yaw turns right
  expectVec(fromEulerDegrees({90, 0, 0}) * kForward, -kUp);     // positive pitch looks down
  expectVec(fromEulerDegrees({0, 0, 90}) * kRight, kUp);        // positive roll lifts the right side
  expectVec(fromEulerDegrees({0, 90, 0}) * kRight, -kForward);  // yaw turns +X toward -Z
}

TEST(Math, LookRotationFacesTheDirection) {
  // The last two directions lie along the up axis, where a cross product with up is zero and gives
  // no sideways axis.
  const Vec3 dirs[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {0, 1, 0}, {0, -1, 0}};
  for (const Vec3& d : dirs) expectVec(lookRotation(d) * kForward, glm::normalize(d));
  EXPECT_EQ(lookRotation(Vec3(0)), kIdentityRotation);
}

TEST(TransformTest, WorldAndLocalFollowTheParentChain) {
  World w;
  SceneObject& parent = w.createObject("p");
  SceneObject& child = w.createObject("c", &parent.transform());
  parent.transform().setPosition({10, 0, 0});
  parent.transform().setEulerAngles({0, 90, 0});
  parent.transform().setLocalScale({2, 2, 2});
  child.transform().setLocalPosition({0, 0, 1});
  // Scale applies first, then rotation, then position: (0,0,1) doubles to (0,0,2), the yaw of 90
  // turns it to (2,0,0), and adding (10,0,0) gives (12,0,0).
  expectVec(child.transform().position(), {12, 0, 0});
  expectVec(child.transform().forward(), kRight);
  child.transform().setPosition({10, 5, 0});
  // The world offset from the parent is (0,5,0); yaw leaves it alone and dividing by the scale of
  // 2 gives 2.5.
  expectVec(child.transform().localPosition(), {0, 2.5f, 0});
  expectVec(parent.transform().inverseTransformPoint(child.transform().position()),
            child.transform().localPosition());
}

TEST(TransformTest, ReparentKeepsWorldPoseOrLocalPoseAsAsked) {
  World w;
  SceneObject& a = w.createObject("a");
  SceneObject& b = w.createObject("b");
  SceneObject& c = w.createObject("c");
  a.transform().setPosition({5, 0, 0});
  c.transform().setPosition({1, 1, 1});
  c.transform().setParent(&a.transform());
  expectVec(c.transform().position(), {1, 1, 1});
  c.transform().setParent(&b.transform(), false);
  // Under a the local position was (1,1,1) - (5,0,0) = (-4,1,1), and b sits at the origin, so the
  // same numbers are now the world position.
  expectVec(c.transform().position(), {-4, 1, 1});  // local pose kept
  EXPECT_EQ(b.transform().childCount(), 1);
  EXPECT_EQ(a.transform().childCount(), 0);
  b.transform().setParent(&c.transform());
  EXPECT_EQ(b.transform().parent(), nullptr) << "a cycle is refused";
}

TEST(TransformTest, ChildOrderAndFindByPath) {
  World w;
  SceneObject& root = w.createObject("Canvas");
  w.createObject("A", &root.transform());
  SceneObject& b = w.createObject("B", &root.transform());
  w.createObject("Cross", &b.transform());
  EXPECT_EQ(root.transform().child(1), &b.transform());
  b.transform().setAsFirstSibling();
  EXPECT_EQ(root.transform().child(0), &b.transform());
  EXPECT_EQ(b.transform().siblingIndex(), 0);
  ASSERT_TRUE(root.transform().find("B/Cross"));
  EXPECT_EQ(root.transform().find("B/Cross")->object().path(), "Canvas/B/Cross");
  EXPECT_EQ(root.transform().find("B/Nope"), nullptr);
  EXPECT_EQ(root.transform().child(7), nullptr);
}

TEST(TransformTest, PoseVersionBumpsForDescendantsOnAncestorMoves) {
  World w;
  SceneObject& p = w.createObject("p");
  SceneObject& c = w.createObject("c", &p.transform());
  const unsigned before = c.transform().poseVersion();
  p.transform().translate({1, 0, 0});
  EXPECT_GT(c.transform().poseVersion(), before);
}

}  // namespace
}  // namespace dl
