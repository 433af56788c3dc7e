#pragma once
// A world with the tween system and an object to move, shared by the tween tests.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

namespace dl::test {

class TweenFixture : public ::testing::Test {
 protected:
  void SetUp() override { log::clearTail(); }

  // Runs `seconds` of real time in frames of `step` (ticks are capped at a third of a second).
  void run(double seconds, double step = 0.05) {
    for (double t = 0.0; t + 1e-9 < seconds; t += step) world.tick(std::min(step, seconds - t));
  }
  float x() const { return box.transform().position().x; }

  World world;
  Tweens tweens{world};
  SceneObject& box = world.createObject("box");
};

}  // namespace dl::test
