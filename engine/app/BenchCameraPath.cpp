#include "engine/app/BenchCameraPath.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"

namespace dl {

namespace {
constexpr float kInset = 0.8f;         // of the middle band's half sizes
constexpr float kPitchDegrees = 6.0f;  // a little down, as a player walking looks
}  // namespace

BenchCameraPath::BenchCameraPath(World& world, Renderer& renderer) : world_(world), renderer_(renderer) {
  world_.addSystem(*this);
}

BenchCameraPath::~BenchCameraPath() {
  world_.removeSystem(*this);
}

bool BenchCameraPath::start(int frames) {
  // The middle of the drawn objects, by percentiles: sky domes, far scenery and boundary walls
  // do not pull the lap out of the play area.
  std::vector<float> xs, zs;
  for (MeshRenderer* r : renderer_.registry().meshes()) {
    if (!r->object().activeInHierarchy()) continue;
    const Vec3 p = r->transform().position();
    xs.push_back(p.x);
    zs.push_back(p.z);
  }
  if (xs.empty() || frames <= 0) return false;
  auto at = [](std::vector<float>& v, float q) {
    const auto k = static_cast<std::ptrdiff_t>(q * static_cast<float>(v.size() - 1));
    std::nth_element(v.begin(), v.begin() + k, v.end());
    return v[static_cast<std::size_t>(k)];
  };
  const float x0 = at(xs, 0.2f), x1 = at(xs, 0.8f), xm = at(xs, 0.5f);
  const float z0 = at(zs, 0.2f), z1 = at(zs, 0.8f), zm = at(zs, 0.5f);
  // Eye height: where the game's camera is now (the player's eyes), else a standing height.
  const Camera* main = Camera::main(world_);
  eyeHeight_ = main ? main->transform().position().y : 1.7f;
  center_ = Vec3(xm, eyeHeight_, zm);
  radius_ = Vec2(std::max((x1 - x0) * 0.5f * kInset, 1.0f), std::max((z1 - z0) * 0.5f * kInset, 1.0f));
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
      glm::normalize(glm::normalize(ahead) + 1.5f * glm::normalize(inward + Vec3(0.0f, 0.0f, 1e-4f)));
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
