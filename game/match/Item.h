#pragma once
// A pickup lying in a match: ammunition for one gun, grenades or a first-aid kit. It spins
// where it lies; the player walking into it takes it.
#include <string>

#include "engine/core/Component.h"

namespace dl {
class Transform;
}

namespace game {

class AudioEffect;

enum class ItemType : int {
  PISTOL = 0,
  AK47 = 1,
  M4A1 = 2,
  MA412 = 3,
  TWOGUN = 4,
  SHOTGUN = 5,
  PUMPKIN = 6,
  FIRSTAIDKIT = 7,
};

class Item : public dl::Behaviour {
  DL_COMPONENT(Item)
 public:
  static constexpr float kSpinDegreesPerSecond = 30.0f;
  static constexpr float kTextSeconds = 2.2f;
  // The floating text follows a point this far ahead of the player and this far down.
  static constexpr float kTextAhead = 10.0f;
  static constexpr float kTextBelow = 2.0f;

  ItemType itemType = ItemType::PISTOL;
  // A pickup dropped in the air (the endless spawner drops them 2 m up) comes down on its first
  // frame onto whatever solid lies within this far below it, so a player can walk into it.
  float settleDistance = 5.0f;
  AudioEffect* audioEffect = nullptr;  // on the object "AudioEffect"
  dl::Transform* mTransform = nullptr;

 protected:
  void onCreate() override;
  void onStart() override;
  void onFrame() override;
  void onTriggerEnter(dl::Component& otherCollider) override;

 private:
  void showText(const dl::Component& playerCollider, const std::string& str);

  bool taken_ = false;  // a body with several colliders enters once per collider
};

}  // namespace game
