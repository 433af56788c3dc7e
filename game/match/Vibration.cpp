/*
 * The starters store their settings in members and go through restart(), which stops the routine
 * under way before launching another, so a single shake drives the object. shake() copies the
 * count and distance when it begins but reads speed_ and diminish_ as it runs. running_ is what
 * isShaking() reports, and shaking_ is the handle needed to stop early. A finished or stopped
 * shake puts the object back at originalPosition.
 */
#include "game/match/Vibration.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/World.h"

namespace game {

namespace {

constexpr float kTwoPi = 6.28319f;

}  // namespace

DL_REGISTER_COMPONENT(Vibration, dl::Behaviour) {
  t.field("vibrateOnAwake", &Vibration::vibrateOnAwake);
  t.field("startingShakeDistance", &Vibration::startingShakeDistance);
  t.field("startingRotationAmount", &Vibration::startingRotationAmount);
  t.field("shakeSpeed", &Vibration::shakeSpeed);
  t.field("decreaseMultiplier", &Vibration::decreaseMultiplier);
  t.field("numberOfShakes", &Vibration::numberOfShakes);
  t.field("shakeContinuous", &Vibration::shakeContinuous);
  t.message("StartShaking", static_cast<void (Vibration::*)()>(&Vibration::StartShaking));
  t.message("StopShaking", &Vibration::StopShaking);
}

void Vibration::onCreate() {
  originalPosition = transform().position();
  if (vibrateOnAwake) StartShaking();
}

// Disabling the component alone keeps the handle and flag; they are cleared only when the object
// itself is inactive. The position is not restored here.
void Vibration::onDisable() {
  // Deactivation ends the shake routine where it stands.
  if (!object().activeInHierarchy()) {
    shaking_ = {};
    running_ = false;
  }
}

void Vibration::StartShaking() {
  StartShaking(startingShakeDistance, startingRotationAmount, shakeSpeed, decreaseMultiplier, numberOfShakes);
}

void Vibration::StartShaking(dl::Vec3 shakeDistance, dl::Vec4 rotationAmount, float speed, float diminish,
                             int numOfShakes) {
  originalPosition = transform().position();
  shakeDistance_ = shakeDistance;
  rotationAmount_ = rotationAmount;
  speed_ = speed;
  diminish_ = diminish;
  shakes_ = numOfShakes;
  restart();
}

void Vibration::StartShakingRandom(float minDistance, float maxDistance, float minRotationAmount,
                                   float maxRotationAmount) {
  shakeDistance_ = {dl::Random::range(minDistance, maxDistance), dl::Random::range(minDistance, maxDistance),
                    dl::Random::range(minDistance, maxDistance)};
  rotationAmount_ = {dl::Random::range(minRotationAmount, maxRotationAmount),
                     dl::Random::range(minRotationAmount, maxRotationAmount),
                     dl::Random::range(minRotationAmount, maxRotationAmount), 1.0f};
  // With the default settings the speed lands between 48 and 72, the weakening factor between 0.4
  // and 0.6, and the count between 6 and 9.
  speed_ = shakeSpeed * dl::Random::range(0.8f, 1.2f);
  diminish_ = decreaseMultiplier * dl::Random::range(0.8f, 1.2f);
  shakes_ = numberOfShakes + dl::Random::range(-2, 1);
  restart();
}

void Vibration::restart() {
  stopRoutine(shaking_);
  shaking_ = {};
  // Must be set before the start: shake() runs to its first wait inside startRoutine and may clear
  // the flag there, and setting it afterwards would mark a finished shake as running.
  running_ = true;
  const dl::RoutineHandle h = startRoutine(shake());
  if (running_) shaking_ = h;  // a shake of no shakes is over before startRoutine returns
}

void Vibration::StopShaking() {
  stopRoutine(shaking_);
  shaking_ = {};
  running_ = false;
  transform().setPosition(originalPosition);
}

dl::Routine Vibration::shake() {
  float t0 = time().now();
  int remaining = shakes_;
  dl::Vec3 amplitude = shakeDistance_;
  // shakeContinuous is read on every pass, so clearing it lets the loop end once the count is used
  // up.
  while (remaining > 0 || shakeContinuous) {
    const float now = time().now();
    const float phase = (now - t0) * speed_;
    dl::Transform& t = transform();
    t.setPosition(t.position() + std::sin(phase) * amplitude);
    // One full sine is one shake: at speed 60 it lasts about 6.28 / 60 = 0.105 s. With factor 0.5
    // the distance then goes 1, 0.5, 0.25 and so on.
    if (phase > kTwoPi) {
      t0 = now;
      amplitude *= diminish_;
      --remaining;
    }
    co_await dl::nextFrame();
  }
  // Each step was added to the current position, so this assignment is what brings the object
  // exactly back to rest.
  transform().setPosition(originalPosition);
  shaking_ = {};
  running_ = false;
}

}  // namespace game
