#pragma once
// A camera looks along its object's +Z with +Y up. Screen points are pixels with the origin at
// the bottom-left corner; the screen size comes from the world's Screen service (1280x720 when
// there is none).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace dl {

class World;

enum class CameraClear : int { Sky, Color, DepthOnly };

// A ray from the near plane through a screen point.
struct CameraRay {
  Vec3 origin{0.0f};
  Vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
};

class Camera : public Behaviour {
  DL_COMPONENT(Camera)
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClip = 0.1f;
  float farClip = 500.0f;
  CameraClear clear = CameraClear::Sky;
  Color clearColor{0.2f, 0.22f, 0.25f, 1.0f};
  int depth = 0;         // cameras draw in rising depth order; a later one draws over
  int cullingMask = -1;  // bit per object layer drawn

  // World to view space (+X right, +Y up, +Z along the view).
  Mat4 viewMatrix() const;
  // View space to clip space for a width/height ratio.
  Mat4 projectionMatrix(float aspect) const;

  // (x px, y px, depth) with depth the distance along the view axis, negative behind the
  // camera. x and y are the pinhole projection, so a point behind comes out mirrored.
  Vec3 worldToScreenPoint(const Vec3& world) const;
  Vec3 worldToScreenPoint(const Vec3& world, const Vec2& screenSize) const;
  CameraRay screenPointToRay(const Vec2& pixel) const;
  CameraRay screenPointToRay(const Vec2& pixel, const Vec2& screenSize) const;
  Vec2 screenSize() const;

  // The enabled camera with the lowest depth (the one the player looks through), or nullptr.
  static Camera* main(World& world);

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  friend class RenderRegistry;
  int renderSlot_ = -1;
};

}  // namespace dl
