// A steady load of tweens must run without allocating: slots, lists and sequences are reused.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "tests/support/CountingNew.h"

namespace {
// Counts every allocation of this program; the tests compare counts around one call.
[[maybe_unused]] const bool g_countAlways = (dl::test::countingAllocations = true, true);
auto& g_allocations = dl::test::allocationCount;
}  // namespace

namespace dl {
namespace {

TEST(TweenAllocations, AThousandRunningTweensDoNotAllocate) {
  World world;
  Tweens tweens(world);
  std::vector<SceneObject*> objects;
  int ticks = 0;
  for (int i = 0; i < 200; ++i) {
    SceneObject& o = world.createObject("o");
    Text& text = o.addComponent<Text>();
    tweens.move(o, Vec3(1, 2, 3), 0.7f).loops(-1, LoopType::Yoyo).ease(Ease::InOutBack);
    tweens.localRotate(o, Vec3(0, 180, 0), 1.3f).loops(-1);
    tweens.scale(o, 2.0f, 0.4f).loops(-1, LoopType::Yoyo).setUpdate(true).onUpdate([&ticks] { ++ticks; });
    tweens.fade(text, 0.0f, 0.9f).loops(-1, LoopType::Yoyo);
    tweens.sequence()
        .append(tweens.localMove(o, Vec3(0, 1, 0), 0.2f))
        .appendCallback([&ticks] { ++ticks; })
        .join(tweens.scale(o, 0.5f, 0.1f))
        .appendInterval(0.1f)
        .loops(-1, LoopType::Yoyo);
    objects.push_back(&o);
  }
  ASSERT_EQ(tweens.activeCount(), 1400u);  // 1000 top-level tweens (200 of them sequences of 2)

  // Short tweens that end and are replaced every frame exercise slot reuse.
  auto churn = [&] {
    for (int i = 0; i < 20; ++i) tweens.move(*objects[static_cast<std::size_t>(i)], Vec3(0), 0.0f);
  };
  for (int frame = 0; frame < 5; ++frame) {
    churn();
    world.tick(0.016);
  }

  const long before = g_allocations.load();
  for (int frame = 0; frame < 100; ++frame) {
    churn();
    tweens.lateFrame(world);
  }
  EXPECT_EQ(g_allocations.load() - before, 0);
  EXPECT_GT(ticks, 0);
}

}  // namespace
}  // namespace dl
