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
  static inline dl::Transform* pr = nullptr;  // "Canvas/HPEnemy"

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
  // pr, or "Canvas/HPEnemy" when pr is unset or the HUD it was found on is gone.
  static dl::Transform* parentTransform(dl::World& world);

  // Which HUD object pr was found on, so a later scene does not use a freed one.
  static inline dl::Transform* foundPr_ = nullptr;
  static inline dl::Ref<dl::SceneObject> foundPrObject_;
  dl::Ref<dl::Camera> camera_;
};

}  // namespace game
