/*
 * Converts between world space and pixels: the pose comes from the object's transform, the lens
 * from the public fields. Projecting a point applies the view and then the projection matrix,
 * while building a ray works straight from the field of view without inverting the projection.
 * Enabling and disabling keep the world's RenderRegistry in step, and main() asks that registry
 * before it searches the world itself.
 */
#include "engine/render/Camera.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/InputEvents.h"
#include "engine/render/RenderRegistry.h"

namespace dl {

DL_REGISTER_COMPONENT(Camera, Behaviour) {
  t.field("fieldOfView", &Camera::fieldOfView);
  t.field("nearClip", &Camera::nearClip);
  t.field("farClip", &Camera::farClip);
  t.field("clear", &Camera::clear);
  t.field("clearColor", &Camera::clearColor);
  t.field("depth", &Camera::depth);
  t.field("cullingMask", &Camera::cullingMask);
}

Mat4 Camera::viewMatrix() const {
  const Transform& tr = transform();
  // Scale on the camera's object must not squash the view.
  const Mat4 pose = glm::translate(Mat4(1.0f), tr.position()) * glm::mat4_cast(tr.rotation());
  return glm::inverse(pose);
}

Mat4 Camera::projectionMatrix(float aspect) const {
  // These limits keep the matrix finite: near is at least 1e-4 and far must exceed near, so near
  // 0.1 with far 0.05 becomes far 1.1.
  const float nearPlane = nearClip > 1e-4f ? nearClip : 1e-4f;
  const float farPlane = farClip > nearPlane ? farClip : nearPlane + 1.0f;
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect > 0.0f ? aspect : 1.0f, nearPlane, farPlane);
}

Vec2 Camera::screenSize() const {
  if (const Screen* s = world().service<Screen>(); s && s->width > 0 && s->height > 0)
    return Vec2(static_cast<float>(s->width), static_cast<float>(s->height));
  return Vec2(1280.0f, 720.0f);
}

Vec3 Camera::worldToScreenPoint(const Vec3& world) const {
  return worldToScreenPoint(world, screenSize());
}

Vec3 Camera::worldToScreenPoint(const Vec3& world, const Vec2& size) const {
  const Vec4 view = viewMatrix() * Vec4(world, 1.0f);
  const Vec4 clip = projectionMatrix(size.x / size.y) * view;
  // clip.w is the view depth; a point on the camera plane has no projection, keep it finite.
  const float w = std::abs(clip.w) < 1e-6f ? (clip.w < 0.0f ? -1e-6f : 1e-6f) : clip.w;
  const Vec2 ndc = Vec2(clip) / w;
  // Maps -1..1 to pixels: on a 1280 wide screen ndc.x 0.5 gives 960. The depth comes from view
  // space, so it stays in world units.
  return Vec3((ndc.x * 0.5f + 0.5f) * size.x, (ndc.y * 0.5f + 0.5f) * size.y, view.z);
}

CameraRay Camera::screenPointToRay(const Vec2& pixel) const {
  return screenPointToRay(pixel, screenSize());
}

CameraRay Camera::screenPointToRay(const Vec2& pixel, const Vec2& size) const {
  const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
  const Vec2 ndc = pixel / size * 2.0f - 1.0f;
  // z is 1, so scaling by nearClip for the origin below lands at exactly that depth along the view
  // axis.
  const Vec3 viewDir(ndc.x * tanHalf * size.x / size.y, ndc.y * tanHalf, 1.0f);
  const Quat rot = transform().rotation();
  CameraRay ray;
  ray.origin = transform().position() + rot * (viewDir * nearClip);
  ray.direction = glm::normalize(rot * viewDir);
  return ray;
}

Camera* Camera::main(World& world) {
  if (RenderRegistry* reg = world.service<RenderRegistry>()) return reg->mainCamera();
  Camera* best = nullptr;
  // Without a registry the world is searched; the strict comparison keeps the first camera found
  // when depths tie.
  for (Camera* c : world.findObjectsOfType<Camera>())
    if (c->isActiveAndEnabled() && (!best || c->depth < best->depth)) best = c;
  return best;
}

void Camera::onEnable() {
  if (RenderRegistry* reg = world().service<RenderRegistry>()) reg->add(*this);
}

void Camera::onDisable() {
  if (RenderRegistry* reg = world().service<RenderRegistry>()) reg->remove(*this);
}

}  // namespace dl
