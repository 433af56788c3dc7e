#pragma once
// The hit marker on the crosshair: a short flash of ticks and a tick sound when one of the
// player's shots, blasts or cuts reaches an enemy. The weapons tell it through `ins`; the
// enemies know nothing of it.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace dl {
class AudioSource;
class Image;
class SceneObject;
}  // namespace dl

namespace game {

class HitMarker : public dl::Behaviour {
  DL_COMPONENT(HitMarker)
 public:
  // The running HUD's marker; null without a HUD or once it is destroyed.
  static inline dl::Ref<HitMarker> ins;

  float showTime = 0.2f;  // seconds from a hit until the ticks have faded out
  dl::Color color{1.0f, 1.0f, 1.0f, 1.0f};
  std::string hitSound;
  dl::AudioSource* audioSource = nullptr;
  int shown = 0;  // hits marked so far

  // Shows the marker again from full strength and plays the sound.
  void show();
  bool visible() const { return left_ > 0.0f; }

  // Whether an object (or one of its ancestors) is an enemy by its tag: "Enemy..." or a boss.
  static bool isEnemy(const dl::SceneObject& o);
  // Marks the hit when `target` is an enemy and the HUD has a marker; a no-op otherwise.
  static void confirmHit(const dl::SceneObject& target);

 protected:
  void onCreate() override;
  void onEnable() override;
  void onDestroy() override;
  void onFrame() override;

 private:
  void paint(float strength);

  std::vector<dl::Image*> ticks_;  // gathered once at creation
  float left_ = 0.0f;
};

}  // namespace game
