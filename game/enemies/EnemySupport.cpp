#include "game/enemies/EnemySupport.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationState.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/base/LanguageManager.h"
#include "game/base/PoolKeys.h"
#include "game/base/Static.h"
#include "game/enemies/BulletEnemy.h"
#include "game/match/CNController.h"
#include "game/weapons/WeaponSupport.h"

namespace game::enemy {

namespace {

// The upper body aims from this far above the feet.
constexpr float kAimFrom = 2.0f;

std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

float angleGap(float a, float b) {
  const float d = dl::wrapDegrees(a - b);
  return std::min(d, 360.0f - d);
}

// The local y angle of `local`: of its two Euler readings (x, y, z) and (180 - x, y + 180,
// z + 180), the one whose y is nearer `hint`, so a bone turned past 90 degrees about x keeps its y.
float localYaw(const dl::Quat& local, float hint) {
  const float y = dl::toEulerDegrees(local).y;
  const float other = dl::wrapDegrees(y + 180.0f);
  return angleGap(other, hint) < angleGap(y, hint) ? other : y;
}

}  // namespace

float angleDegrees(const dl::Vec3& a, const dl::Vec3& b) {
  const float la = glm::length(a), lb = glm::length(b);
  if (la < 1e-6f || lb < 1e-6f) return 90.0f;
  return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)));
}

void faceFlat(dl::Transform& t, const dl::Vec3& p) {
  const dl::Vec3 d = flat(p - t.position());
  if (glm::dot(d, d) < 1e-10f) return;
  t.setRotation(dl::lookRotation(d));
}

std::string animaStr(const dl::Animation* animation, const std::string& name) {
  std::string found = name;
  if (!animation) return found;
  const std::string want = lower(name);
  for (const dl::AnimationState* s : animation->states())
    if (lower(s->name()).find(want) != std::string::npos) found = s->name();
  return found;
}

std::string pathBelow(const dl::Transform& root, const dl::Transform& t) {
  std::string path;
  const dl::Transform* p = &t;
  for (; p && p != &root; p = p->parent())
    path = path.empty() ? p->object().name() : p->object().name() + "/" + path;
  return p ? path : std::string();
}

void UpperBodyAim::reset(const dl::SceneObject* bone) {
  if (!bone) return;
  yaw_ = bone->transform().localEulerAngles().y;
  written_ = bone->transform().localRotation();
}

void UpperBodyAim::aim(const dl::Transform& body, const dl::Vec3& at, dl::SceneObject* bone) {
  if (!bone) return;
  const dl::Vec3 v = at - body.position() - dl::Vec3(0.0f, kAimFrom, 0.0f);
  const dl::Vec3 e = dl::toEulerDegrees(glm::inverse(body.rotation()) * dl::lookRotation(v));
  dl::Transform& b = bone->transform();
  // The bone's y as last written, unless something else (a clip) has turned it since.
  if (std::abs(glm::dot(b.localRotation(), written_)) < 0.99999f) yaw_ = localYaw(b.localRotation(), yaw_);
  // The rig turns about its local x to yaw and about its local z to pitch.
  b.setLocalEulerAngles({-e.y, yaw_, -e.x});
  written_ = b.localRotation();
}

void fireBullet(const dl::Vec3& muzzle, const dl::Vec3& direction, float force) {
  if (glm::dot(direction, direction) < 1e-12f) return;
  dl::SceneObject* shot = launchFromPool(pool::kBulletEnemy, muzzle, glm::normalize(direction) * force);
  if (auto* bullet = shot ? shot->getComponent<BulletEnemy>() : nullptr) bullet->setOrigin(muzzle);
}

void writeKillText(int total) {
  if (!CNController::textEnemy) return;
  const char* prefix = LanguageManager::mLanguage == Language::Chinese ? "击败数：" : "Killed : ";
  CNController::textEnemy->text = fmt::format("{}{}/{}", prefix, Static::numKilledEnemy, total);
}

}  // namespace game::enemy
