#pragma once
// Places the first-person arms for the screen's shape. The overlay's buttons hang from the
// bottom-right corner at fixed distances in screen heights and leave the corner itself to the
// gun, so the arms follow the right edge: on a narrow screen they turn in, on a wide one out, and
// stay in that corner, clear of every button and HUD text. A turn about the eye moves near
// sleeves and a far barrel alike on the screen, where a sideways shift would move the near parts
// more; turning about a bearing near the middle of the arms' keeps them about as wide on every
// shape.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace dl {
class Camera;
class Transform;
}  // namespace dl

namespace game {

class ViewModelPlacement : public dl::Behaviour {
  DL_COMPONENT(ViewModelPlacement)
 public:
  // Added to every weapon's arms (metres in the camera's frame), on every screen.
  dl::Vec3 offset{0.0f};
  float referenceAspect = 16.0f / 9.0f;
  // Degrees right of the view axis, at referenceAspect: what is seen at this bearing keeps its
  // distance from the right edge in screen heights. Parts further out move a little more than
  // the edge, parts further in a little less.
  float edgeBearing = 35.0f;
  // The view the arms are laid out for. Under any other field of view the holder is stretched
  // across and up by tan(fov / 2) / tan(reference / 2), which draws the arms exactly as they
  // look under the reference view: a wide view does not push them into the buttons.
  float referenceFieldOfView = 60.0f;

  // The turn (degrees about the camera's up axis, positive to the right) for a width / height
  // ratio, with the camera's vertical field of view in degrees.
  float turnFor(float aspect, float fieldOfView) const;
  // The holder's stretch across and up for a field of view (1 at the reference).
  float stretchFor(float fieldOfView) const;
  // Puts every weapon's arms where the current screen wants them.
  void place();

 protected:
  void onCreate() override;
  void onStart() override;
  void onFrame() override;

 private:
  float aspectNow() const;

  std::vector<dl::Transform*> arms_;
  std::vector<dl::Vec3> rest_;
  std::vector<dl::Quat> restRotation_;
  dl::Camera* camera_ = nullptr;
  float placedAspect_ = -1.0f;
  float placedFov_ = -1.0f;
};

}  // namespace game
