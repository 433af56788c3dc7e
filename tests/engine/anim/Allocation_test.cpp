// Sampling is on every frame's path: once bound, advancing and mixing must not allocate.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/engine/anim/AnimTestRig.h"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

// Counts every allocation of this test program; the counts are compared around one call.
// Kept out of line so the compiler never pairs an inlined free with a new expression.
[[gnu::noinline]] void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace dl {
namespace {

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
    a.crossFade("breathe", 5.0f, PlayMode::StopSameLayer);
    rigs.push_back(std::move(rig));
  }
  world.tick(0.02);  // binds

  const long before = g_allocations.load();
  for (int frame = 0; frame < 50; ++frame) animations.frame(world);
  EXPECT_EQ(g_allocations.load() - before, 0);
  EXPECT_TRUE(rigs[0]->anim->state("breathe")->fading()) << "fades were in progress while measured";
}

}  // namespace
}  // namespace dl
