// Trails keep a bounded, time-limited ribbon of points; debug lines last as long as asked.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/DebugLines.h"
#include "engine/render/TrailRenderer.h"

namespace dl {
namespace {

// Feeds trails and debug lines with hand-picked positions and times, so that expiry can be checked
// without a renderer. A trail gets its points either from direct record calls, which take the time
// as an argument, or from world ticks that sample the object's position. Debug lines hold plain
// segments that disappear as age is called with elapsed seconds.
TEST(TrailRendererTest, RecordsSpacedPointsAndForgetsOldOnes) {
  World world;
  TrailRenderer& t = world.createObject("Tracer").addComponent<TrailRenderer>();
  t.lifetime = 0.5f;
  t.minVertexDistance = 0.5f;
  t.record(Vec3(0, 0, 0), 0.0f);
  t.record(Vec3(0, 0, 0.2f), 0.1f);  // too close: not a new point
  EXPECT_EQ(t.pointCount(), 1);
  t.record(Vec3(0, 0, 1), 0.2f);
  t.record(Vec3(0, 0, 2), 0.4f);
  EXPECT_EQ(t.pointCount(), 3);
  // At 0.65 the point born at 0 is past the 0.5 s lifetime, while the one born at 0.2 is only 0.45
  // s old. One leaves and one arrives, so the count stays 3 and index 0, the oldest, is now z = 1.
  t.record(Vec3(0, 0, 3), 0.65f);  // the point born at 0 has run out
  ASSERT_EQ(t.pointCount(), 3);
  EXPECT_EQ(t.point(0).position, Vec3(0, 0, 1));
  EXPECT_EQ(t.point(2).position, Vec3(0, 0, 3));
  t.emitting = false;
  // A record call still expires old points when emitting is off, but adds none: the newest, born
  // at 0.65, is 1.35 s old by now.
  t.record(Vec3(0, 0, 9), 2.0f);
  EXPECT_EQ(t.pointCount(), 0) << "a trail that stops emitting fades away";
}

TEST(TrailRendererTest, TheRingDropsTheOldestWhenFull) {
  World world;
  TrailRenderer& t = world.createObject("Rocket").addComponent<TrailRenderer>();
  t.lifetime = 100.0f;
  // With no minimum spacing and a long lifetime, capacity is the limit being tested. The ten extra
  // records push out z = 0 to 9, which leaves z = 10 as the oldest.
  t.minVertexDistance = 0.0f;
  for (int i = 0; i < TrailRenderer::kMaxPoints + 10; ++i)
    t.record(Vec3(0, 0, static_cast<float>(i)), 0.01f * i);
  EXPECT_EQ(t.pointCount(), TrailRenderer::kMaxPoints);
  EXPECT_EQ(t.point(0).position.z, 10.0f);
  EXPECT_EQ(t.point(TrailRenderer::kMaxPoints - 1).position.z, TrailRenderer::kMaxPoints + 9.0f);
}

TEST(TrailRendererTest, FramesRecordAndReEnablingStartsAfresh) {
  World world;
  SceneObject& o = world.createObject("Knife");
  TrailRenderer& t = o.addComponent<TrailRenderer>();
  t.lifetime = 10.0f;
  for (int i = 0; i < 5; ++i) {
    o.transform().setPosition(Vec3(static_cast<float>(i), 0, 0));
    world.tick(0.02);
  }
  EXPECT_EQ(t.pointCount(), 5);
  o.setActive(false);
  // No tick runs between the two calls, so the points are cleared by the switch itself and not by
  // ageing.
  o.setActive(true);
  EXPECT_EQ(t.pointCount(), 0) << "a pooled object must not draw a streak from its last life";
}

TEST(DebugLinesTest, SegmentsLastOneFrameOrTheirSeconds) {
  DebugLines lines;
  lines.line(Vec3(0), Vec3(1), Color(1), 0.0f);
  lines.ray(Vec3(0), Vec3(0, 2, 0), Color(1), 0.5f);
  ASSERT_EQ(lines.segments().size(), 2u);
  EXPECT_EQ(lines.segments()[1].b, Vec3(0, 2, 0));
  lines.age(0.016f);
  EXPECT_EQ(lines.segments().size(), 1u);
  // The ray has now aged 0.316 s of its 0.5 s; the next call brings it to 0.616 s and removes it.
  lines.age(0.3f);
  EXPECT_EQ(lines.segments().size(), 1u);
  lines.age(0.3f);
  EXPECT_TRUE(lines.segments().empty());
}

TEST(DebugLinesTest, ABoxIsItsTwelveEdges) {
  DebugLines lines;
  // Centre and full size: the box spans 0 to 2 in x, 0 to 4 in y and 0 to 6 in z.
  lines.box(Vec3(1, 2, 3), Vec3(2, 4, 6));
  ASSERT_EQ(lines.segments().size(), 12u);
  for (const auto& s : lines.segments()) {
    const Vec3 d = glm::abs(s.b - s.a);
    // Each edge runs along exactly one axis, the full length of that side.
    const int axes = (d.x > 0) + (d.y > 0) + (d.z > 0);
    EXPECT_EQ(axes, 1);
    // Since only one component of d is non-zero, the one that matches must be the axis the edge
    // runs along.
    EXPECT_TRUE(d.x == 2.0f || d.y == 4.0f || d.z == 6.0f);
    // The start point is a corner, half a side (1, 2, 3) from the centre on every axis. These
    // small whole numbers are exact in floats, so == is fine.
    EXPECT_TRUE(std::abs(s.a.x - 1) == 1.0f && std::abs(s.a.y - 2) == 2.0f && std::abs(s.a.z - 3) == 3.0f);
  }
}

}  // namespace
}  // namespace dl
