#pragma once
// A static target to shoot at on a map without soldiers: it counts hits, flashes and wobbles a
// little on each, and never dies.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace dl {
class MeshRenderer;
}

namespace game {

class PracticeTarget : public dl::Behaviour {
  DL_COMPONENT(PracticeTarget)
 public:
  int hits = 0;
  int damageTaken = 0;
  dl::MeshRenderer* board = nullptr;  // the part that flashes and wobbles
  dl::Color flashColor{1.0f, 0.95f, 0.4f, 1.0f};
  float flashSeconds = 0.15f;
  float wobbleDegrees = 8.0f;
  float wobbleSeconds = 0.4f;

  void damage(int dam);
  bool flashing() const { return flash_ > 0.0f; }

 protected:
  void onCreate() override;
  void onFrame() override;

 private:
  dl::Color restColor_{1.0f};
  dl::Quat restRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  float flash_ = 0.0f;
  float wobble_ = 0.0f;
};

}  // namespace game
