#pragma once
// Moves its object out to a random point within `distance` and back once every `speed`
// seconds, shaped by `curve`.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class WiggleEffect : public dl::Behaviour {
  DL_COMPONENT(WiggleEffect)
 public:
  // The curve as values at evenly spaced times from 0 to 1, read linearly in between; an
  // empty curve is the straight line a = t.
  std::vector<float> curve;
  dl::Vec3 distance{0.0f};
  float speed = 1.0f;  // seconds per wiggle
  dl::Vec3 startPos{0.0f};
  dl::Vec3 toPos{0.0f};
  float timeStart = 0.0f;

  float evaluate(float t) const;

 protected:
  void onStart() override;
  void onFrame() override;

 private:
  void pickTarget();
};

}  // namespace game
