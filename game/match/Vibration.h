#pragma once
// Shakes its object's position about a rest position: a sine per shake, each shake weaker by a
// factor, then back to rest. Started on creation when vibrateOnAwake, or from code.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace game {

class Vibration : public dl::Behaviour {
  DL_COMPONENT(Vibration)
 public:
  bool vibrateOnAwake = true;
  dl::Vec3 startingShakeDistance{0.0f};
  dl::Vec4 startingRotationAmount{0.0f};  // kept with the settings; the shake moves only
  float shakeSpeed = 60.0f;
  float decreaseMultiplier = 0.5f;
  int numberOfShakes = 8;
  bool shakeContinuous = false;
  dl::Vec3 originalPosition{0.0f};

  void StartShaking();
  void StartShaking(dl::Vec3 shakeDistance, dl::Vec4 rotationAmount, float speed, float diminish,
                    int numOfShakes);
  void StartShakingRandom(float minDistance, float maxDistance, float minRotationAmount,
                          float maxRotationAmount);
  void StopShaking();
  bool isShaking() const { return running_; }

 protected:
  void onCreate() override;
  void onDisable() override;

 private:
  void restart();
  dl::Routine shake();

  dl::Vec3 shakeDistance_{0.0f};
  dl::Vec4 rotationAmount_{0.0f};
  float speed_ = 0.0f;
  float diminish_ = 0.0f;
  int shakes_ = 0;
  dl::RoutineHandle shaking_;
  bool running_ = false;
};

}  // namespace game
