#include "game/weapons/ViewModelPlacement.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace game {

namespace {

constexpr const char* kArms = "Arms";  // each weapon object's rig child, as the holder's template has it

}  // namespace

DL_REGISTER_COMPONENT(ViewModelPlacement, dl::Behaviour) {
  t.field("offset", &ViewModelPlacement::offset);
  t.field("referenceAspect", &ViewModelPlacement::referenceAspect);
  t.field("edgeBearing", &ViewModelPlacement::edgeBearing);
  t.field("referenceFieldOfView", &ViewModelPlacement::referenceFieldOfView);
  t.message("place", &ViewModelPlacement::place);
}

void ViewModelPlacement::onCreate() {
  for (dl::Transform* weapon : transform().children()) {
    for (dl::Transform* c : weapon->children())
      if (c->object().name() == kArms) {
        arms_.push_back(c);
        rest_.push_back(c->localPosition());
        restRotation_.push_back(c->localRotation());
      }
  }
}

void ViewModelPlacement::onStart() {
  camera_ = object().getComponentInParent<dl::Camera>();
  place();
}

float ViewModelPlacement::turnFor(float aspect, float fieldOfView) const {
  // A bearing b shows at tan(b) / tan(fov / 2) half-heights from the centre; the right edge is
  // aspect half-heights out. Keeping the gap to the edge means tan(b) grows by
  // (aspect - referenceAspect) x tan(fov / 2).
  const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
  const float b = glm::radians(edgeBearing);
  return glm::degrees(std::atan(std::tan(b) + (aspect - referenceAspect) * tanHalf) - b);
}

float ViewModelPlacement::stretchFor(float fieldOfView) const {
  // A point at (x, y, z) in the eye's frame shows at x / (z tan(fov / 2)); stretched by this it
  // shows where it would under the reference view, at every depth.
  const float reference = std::tan(glm::radians(referenceFieldOfView) * 0.5f);
  return reference > 0.0f ? std::tan(glm::radians(fieldOfView) * 0.5f) / reference : 1.0f;
}

float ViewModelPlacement::aspectNow() const {
  const dl::Vec2 size = camera_ ? camera_->screenSize() : dl::Vec2(0.0f);
  return size.y > 0.0f ? size.x / size.y : referenceAspect;
}

void ViewModelPlacement::place() {
  const float aspect = aspectNow();
  const float fov = camera_ ? camera_->fieldOfView : 60.0f;
  placedAspect_ = aspect;
  placedFov_ = fov;
  // Turned about the eye (the holder's origin), not about each rig's own origin. A positive angle
  // about +Y takes +Z (ahead) towards +X (right).
  const float stretch = stretchFor(fov);
  transform().setLocalScale({stretch, stretch, 1.0f});
  // Stretched, the arms are drawn as under the reference view, so they turn as they would there.
  const dl::Quat turn =
      glm::angleAxis(glm::radians(turnFor(aspect, referenceFieldOfView)), dl::Vec3(0.0f, 1.0f, 0.0f));
  for (std::size_t i = 0; i < arms_.size(); ++i) {
    dl::Transform* weapon = arms_[i]->parent();
    const dl::Vec3 at = weapon ? weapon->localPosition() : dl::Vec3(0.0f);
    arms_[i]->setLocalPositionAndRotation(turn * (at + rest_[i] + offset) - at, turn * restRotation_[i]);
  }
}

void ViewModelPlacement::onFrame() {
  // The window may change shape (a phone turned, a desktop window resized).
  const float fov = camera_ ? camera_->fieldOfView : 60.0f;
  if (aspectNow() != placedAspect_ || fov != placedFov_) place();
}

}  // namespace game
