#include "engine/app/BenchCameraPath.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"

namespace dl {

namespace {
constexpr float kInset = 0.6f;         // of the extent's half sizes: stays inside the walls
constexpr float kPitchDegrees = 6.0f;  // a little down, as a player walking looks
}  // namespace

BenchCameraPath::BenchCameraPath(World& world, Renderer& renderer) : world_(world), renderer_(renderer) {
  world_.addSystem(*this);
}

BenchCameraPath::~BenchCameraPath() {
  world_.removeSystem(*this);
}

bool BenchCameraPath::start(int frames) {
  Vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  int count = 0;
  for (MeshRenderer* r : renderer_.registry().meshes()) {
    if (!r->object().activeInHierarchy()) continue;
    const Vec3 p = r->transform().position();
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
    ++count;
  }
  if (count == 0 || frames <= 0) return false;
  center_ = (lo + hi) * 0.5f;
  radius_ =
      Vec2(std::max((hi.x - lo.x) * 0.5f * kInset, 1.0f), std::max((hi.z - lo.z) * 0.5f * kInset, 1.0f));
  eyeHeight_ = lo.y + 1.7f;
  frames_ = frames;
  frame_ = 0;
  return true;
}

void BenchCameraPath::stop() {
  if (frames_ > 0) renderer_.clearCameraPose();
  frames_ = 0;
}

void BenchCameraPath::pose(float phase, Vec3& position, Quat& rotation) const {
  const float a = phase * 2.0f * 3.14159265f;
  position = Vec3(center_.x + radius_.x * std::cos(a), eyeHeight_, center_.z + radius_.y * std::sin(a));
  const Vec3 ahead(-radius_.x * std::sin(a), 0.0f, radius_.y * std::cos(a));
  const Vec3 inward = Vec3(center_.x, eyeHeight_, center_.z) - position;
  const Vec3 look =
      glm::normalize(glm::normalize(ahead) + 0.5f * glm::normalize(inward + Vec3(0.0f, 0.0f, 1e-4f)));
  const float yaw = std::atan2(look.x, look.z) * 57.2957795f;
  rotation = fromEulerDegrees(Vec3(kPitchDegrees, yaw, 0.0f));
}

void BenchCameraPath::frame(World&) {
  if (frames_ <= 0) return;
  Vec3 p;
  Quat q;
  pose(static_cast<float>(frame_) / static_cast<float>(frames_), p, q);
  renderer_.setCameraPose(p, q);
  if (++frame_ >= frames_) frame_ = 0;  // laps on until stopped
}

}  // namespace dl
