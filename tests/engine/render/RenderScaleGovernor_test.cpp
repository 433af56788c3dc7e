// The automatic render scale steps down while the mean frame time of a window of frames is over
// the budget, steps up while it is well under, holds in between, and stays inside its bounds.
#include "engine/render/RenderScaleGovernor.h"

#include <gtest/gtest.h>

namespace dl {
namespace {

constexpr float kBudget = 1.0f / 60.0f;

// Feeds `windows` whole windows of frames of `frameSeconds` and returns the scale.
float run(RenderScaleGovernor& g, float frameSeconds, int windows, float scale) {
  for (int i = 0; i < windows * g.windowFrames; ++i) scale = g.update(frameSeconds, scale);
  return scale;
}

TEST(RenderScaleGovernor, StepsOncePerWindowOfFrames) {
  struct Case {
    const char* what;
    float frameSeconds;
    float start;
    float expected;
  };
  const Case cases[] = {
      {"late frames lower it a step", kBudget * 1.5f, 1.0f, 0.9f},
      {"frames at the budget hold it", kBudget, 0.8f, 0.8f},
      {"a little over, within the tolerance, holds", kBudget * 1.04f, 0.8f, 0.8f},
      {"room raises it a step", kBudget * 0.5f, 0.8f, 0.9f},
      {"never below the floor", kBudget * 3.0f, 0.5f, 0.5f},
      {"never above the ceiling", kBudget * 0.1f, 1.0f, 1.0f},
  };
  for (const Case& c : cases) {
    RenderScaleGovernor g;
    g.budgetSeconds = kBudget;
    EXPECT_NEAR(run(g, c.frameSeconds, 1, c.start), c.expected, 1e-5f) << c.what;
  }
}

TEST(RenderScaleGovernor, NoStepBeforeAWholeWindowAndTheMeanDecides) {
  RenderScaleGovernor g;
  g.budgetSeconds = kBudget;
  float scale = 1.0f;
  for (int i = 0; i + 1 < g.windowFrames; ++i) scale = g.update(kBudget * 4.0f, scale);
  EXPECT_EQ(scale, 1.0f) << "one frame short of a window";
  // One long hitch in a window of good frames does not lower it: the mean stays under budget.
  RenderScaleGovernor h;
  h.budgetSeconds = kBudget;
  float s = 1.0f;
  for (int i = 0; i < h.windowFrames; ++i) s = h.update(i == 0 ? kBudget * 3.0f : kBudget * 0.9f, s);
  EXPECT_EQ(s, 1.0f);
  // Sustained: down to the floor a step a window, then back up once there is room.
  s = run(h, kBudget * 2.0f, 10, s);
  EXPECT_NEAR(s, h.minScale, 1e-5f);
  s = run(h, kBudget * 0.3f, 2, s);
  EXPECT_NEAR(s, h.minScale + 2 * h.step, 1e-5f);
}

}  // namespace
}  // namespace dl
