#pragma once
// A floating text that follows a world point on the HUD, rises and expires.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace dl {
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
};

}  // namespace game
