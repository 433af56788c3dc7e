#pragma once
// What the player sees when hurt: a red flash at the screen's edges that fades out, and a dot
// round the crosshair on the side the hurt came from, relative to the view.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace dl {
class Image;
class RectTransform;
class Transform;
}  // namespace dl

namespace game {

class HurtFeedback : public dl::Behaviour {
  DL_COMPONENT(HurtFeedback)
 public:
  // The running HUD's hurt feedback; null without a HUD or once it is destroyed.
  static inline dl::Ref<HurtFeedback> ins;

  dl::Image* flash = nullptr;      // the full-screen edge picture
  dl::Image* indicator = nullptr;  // a dot that moves round the centre to the source
  float flashTime = 0.5f;          // seconds the flash takes to fade out
  dl::Color flashColor{0.85f, 0.0f, 0.0f, 0.7f};
  float indicatorTime = 1.0f;      // seconds the indicator is shown, fading over its last half
  float indicatorRadius = 150.0f;  // canvas units from the centre
  dl::Color indicatorColor{1.0f, 0.15f, 0.1f, 0.9f};

  // A hurt with no known source: the flash only.
  void hurt();
  // A hurt from `source` (world position) on a player at `at` looking along `view`: the flash
  // and the indicator towards the source.
  void hurtFrom(const dl::Vec3& source, const dl::Vec3& at, const dl::Transform& view);
  // Degrees of the source round the view: 0 ahead, 90 right, -90 left, 180 behind.
  static float bearing(const dl::Vec3& source, const dl::Vec3& at, const dl::Transform& view);

  float lastBearing() const { return bearing_; }
  bool flashing() const { return flashLeft_ > 0.0f; }
  bool indicatorShown() const { return indicatorLeft_ > 0.0f; }

 protected:
  void onCreate() override;
  void onEnable() override;
  void onDestroy() override;
  void onFrame() override;

 private:
  void paintFlash();
  void paintIndicator();

  float flashLeft_ = 0.0f;
  float indicatorLeft_ = 0.0f;
  float bearing_ = 0.0f;
};

}  // namespace game
