// Sampling is on every frame's path: once bound, advancing and mixing must not allocate.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/engine/anim/AnimTestRig.h"
#include "tests/support/CountingNew.h"

namespace {
// Counts every allocation of this program; the tests compare counts around one call.
[[maybe_unused]] const bool g_countAlways = (dl::test::countingAllocations = true, true);
// A reference, so that the test reads the live counter and not a copy taken at start-up.
auto& g_allocations = dl::test::allocationCount;
}  // namespace

namespace dl {
namespace {

// Twenty rigs each run a looping base state, an arm-only state on layer 6 and a slow fade on layer
// 1, so layers, mixing transforms and fades are all at work while allocations are counted.
TEST(AnimationAllocations, SteadyFramesDoNotAllocate) {
  World world;
  Animations animations(world);
  std::vector<std::unique_ptr<test::Rig>> rigs;
  auto walk = test::slideClip("walk", 1.0f, 1.0f,
                              {"Hips", "Hips/Spine", "Hips/Spine/RightArm", "Hips/LeftLeg"}, WrapMode::Loop);
  auto aim = test::slideClip("aim", 0.5f, 2.0f, {"Hips/Spine/RightArm", "Hips/Spine/RightArm/RightHand"},
                             WrapMode::ClampForever);
  auto breathe = test::slideClip("breathe", 3.0f, 0.1f, {"Hips/Spine", "Hips/Spine/Head"}, WrapMode::Loop);
  for (int i = 0; i < 20; ++i) {
    auto rig = std::make_unique<test::Rig>(world);
    Animation& a = *rig->anim;
    a.addClip(walk);
    a.addClip(aim)->setLayer(6);
    a.state("aim")->addMixingTransform("Hips/Spine/RightArm");
    a.addClip(breathe)->setLayer(1);
    a.play("walk");
    a.blend("aim", 0.7f, 0.0f);
    // Five seconds outlast the warm-up tick and the 50 measured frames; the last expectation
    // checks this on the first rig.
    a.crossFade("breathe", 5.0f, PlayMode::StopSameLayer);
    rigs.push_back(std::move(rig));
  }
  world.tick(0.02);  // binds

  const long before = g_allocations.load();
  // The system is called directly instead of through world.tick, which keeps the rest of the
  // world's frame out of the count.
  for (int frame = 0; frame < 50; ++frame) animations.frame(world);
  EXPECT_EQ(g_allocations.load() - before, 0);
  EXPECT_TRUE(rigs[0]->anim->state("breathe")->fading()) << "fades were in progress while measured";
}

}  // namespace
}  // namespace dl
