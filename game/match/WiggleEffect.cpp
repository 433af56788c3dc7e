/*
 * The starting position is captured once, and each new target is drawn around it, so the object
 * does not wander off over many wiggles. Each frame turns the elapsed time into a fraction, bends
 * it by the curve and mixes between start and target.
 */
#include "game/match/WiggleEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/World.h"

namespace game {

DL_REGISTER_COMPONENT(WiggleEffect, dl::Behaviour) {
  t.field("curve", &WiggleEffect::curve);
  t.field("distance", &WiggleEffect::distance);
  t.field("speed", &WiggleEffect::speed);
}

float WiggleEffect::evaluate(float t) const {
  if (curve.empty()) return t;
  if (curve.size() == 1) return curve.front();
  const float x = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(curve.size() - 1);
  // The cap keeps i + 1 inside the curve at t = 1. For {0, 0.8, 1}, t = 0.75 gives x = 1.5 and i =
  // 1, so the result is 0.9.
  const std::size_t i = std::min(static_cast<std::size_t>(x), curve.size() - 2);
  return dl::lerpf(curve[i], curve[i + 1], x - static_cast<float>(i));
}

void WiggleEffect::onStart() {
  startPos = transform().position();
  pickTarget();
}

void WiggleEffect::pickTarget() {
  toPos = startPos + dl::Vec3(dl::Random::range(-1.0f, 1.0f) * distance.x,
                              dl::Random::range(-1.0f, 1.0f) * distance.y,
                              dl::Random::range(-1.0f, 1.0f) * distance.z);
  timeStart = time().now();
}

void WiggleEffect::onFrame() {
  // A wiggle of no length would divide by zero and put the object nowhere.
  if (!(speed > 0.0f)) return;
  const float t = (time().now() - timeStart) / speed;
  const float a = evaluate(t);
  if (t > 1.0f) {
    pickTarget();
    return;
  }
  // Raw time picks the half, the curve only the place in it: a = 0.25 is halfway out, a = 0.75
  // halfway back.
  if (t < 0.5f)
    transform().setPosition(glm::mix(startPos, toPos, 2.0f * a));
  else
    transform().setPosition(glm::mix(toPos, startPos, (a - 0.5f) * 2.0f));
}

}  // namespace game
