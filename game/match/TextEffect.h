#pragma once
// A floating text that follows a world point on the HUD, rises and expires.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace dl {
class Camera;
class SceneObject;
class Text;
class Transform;
}  // namespace dl

namespace game {

class TextEffect : public dl::Behaviour {
  DL_COMPONENT(TextEffect)
 public:
  // "Canvas/HPEnemy", the floating texts' parent; reads null once that HUD is gone.
  static inline dl::Ref<dl::SceneObject> pr;

  dl::Vec3 pos3D{0, 0, 0};
  dl::Text* text = nullptr;
  float timeShowText = 1.2f;
  float vy = 1.0f;
  float dy = 0.0f;

 protected:
  void onCreate() override;
  void onEnable() override;
  void onFrame() override;

 private:
  // pr's transform, looking "Canvas/HPEnemy" up again when pr is unset or gone.
  static dl::Transform* parentTransform(dl::World& world);

  dl::Ref<dl::Camera> camera_;
};

}  // namespace game
