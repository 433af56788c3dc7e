/*
 * Floats a pooled text up the HUD from a world point. Each activation restarts the clock and fixes
 * the rise speed, so a borrower sets timeShowText before activating the object. Every frame then
 * projects the risen point, places and scales the text, and deactivates the object once its time
 * is up.
 */
#include "game/match/TextEffect.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/match/Hud.h"

namespace game {

namespace {

constexpr float kRise = 3.6f;     // over the whole life of the text
constexpr float kAbove = 3.0f;    // starts this far above the point it follows
constexpr float kSizeAt = 10.0f;  // full size at this depth, smaller beyond

}  // namespace

DL_REGISTER_COMPONENT(TextEffect, dl::Behaviour) {
  t.field("pos3D", &TextEffect::pos3D);
  t.field("text", &TextEffect::text);
  t.field("timeShowText", &TextEffect::timeShowText);
  t.field("vy", &TextEffect::vy);
  t.field("dy", &TextEffect::dy);
}

dl::Transform* TextEffect::parentTransform(dl::World& world) {
  if (!pr)
    if (dl::Transform* found = hudChild(world, "HPEnemy")) pr = &found->object();
  return pr ? &pr->transform() : nullptr;
}

void TextEffect::onCreate() {
  if (!text) text = getComponent<dl::Text>();
  parentTransform(world());
}

void TextEffect::onEnable() {
  dy = 0.0f;
  if (dl::Transform* parent = parentTransform(world()); parent && transform().parent() != parent)
    transform().setParent(parent, false);
  // A life of 2.2 seconds gives about 1.64 units a second; a life of zero gives no rise instead of
  // a division by zero.
  vy = timeShowText > 0.0f ? kRise / timeShowText : 0.0f;
  camera_ = dl::Camera::main(world());
}

void TextEffect::onFrame() {
  dy += time().dt();
  if (dy > timeShowText) {
    object().setActive(false);  // back to the pool
    return;
  }
  if (!camera_ || !camera_->isActiveAndEnabled()) camera_ = dl::Camera::main(world());
  const dl::Camera* cam = camera_.get();
  // Without a camera the depth is 0, which takes the hidden branch below.
  const dl::Vec3 screen =
      cam ? cam->worldToScreenPoint(pos3D + dl::Vec3(0.0f, dy * vy + kAbove, 0.0f)) : dl::Vec3(0.0f);
  if (screen.z <= 0.0f) {
    // Only the label is switched off, so the clock runs on and the text can reappear or expire.
    if (text) text->setEnabled(false);  // behind the camera
    return;
  }
  if (text) text->setEnabled(true);
  if (auto* rect = getComponent<dl::RectTransform>()) {
    rect->refreshFromParent();
    rect->setPivotScreenPosition({screen.x, screen.y});
  }
  // Depth 20 gives half size. The depth is above zero here, as the check above returned otherwise.
  const float s = kSizeAt / screen.z;
  transform().setLocalScale({s, s, 1.0f});
}

}  // namespace game
