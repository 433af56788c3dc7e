#include "game/match/PlayerControl.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"

namespace game {

namespace {

constexpr float kLookAhead = 2.0f;
// The ray starts this far above the point ahead: a ray from the very surface the body stands
// on would not see it, and the lift lets the walker climb steps up to this height.
constexpr float kLift = 0.5f;

float keyAxis(const dl::Input& in, const char* plus, const char* plusArrow, const char* minus,
              const char* minusArrow) {
  float a = 0.0f;
  if (in.key(plus) || in.key(plusArrow)) a += 1.0f;
  if (in.key(minus) || in.key(minusArrow)) a -= 1.0f;
  return a;
}

}  // namespace

DL_REGISTER_COMPONENT(PlayerControl, dl::Behaviour) {
  t.field("speed", &PlayerControl::speed);
  t.field("walk", &PlayerControl::walk);
  t.field("run", &PlayerControl::run);
}

void PlayerControl::onStart() {
  walk = speed;
}

void PlayerControl::onFrame() {
  dl::World& w = world();
  const auto* in = w.service<dl::Input>();
  if (!in) return;
  const float vertical = keyAxis(*in, "w", "up", "s", "down");
  const float horizontal = keyAxis(*in, "d", "right", "a", "left");
  // The boost lasts the one frame the key goes down.
  if (in->keyDown("left shift"))
    speed *= run;
  else
    speed = walk;
  dl::Transform& t = transform();
  t.setPosition(t.position() + (t.forward() * vertical + t.right() * horizontal) * speed * time().dt());
  auto* physics = w.service<dl::PhysicsWorld>();
  if (!physics) return;
  // No ground ahead (a ledge, the map's edge): stay at this height rather than drop to zero.
  if (auto hit = physics->raycast(t.position() + t.forward() * kLookAhead + dl::kUp * kLift, -dl::kUp)) {
    const dl::Vec3 p = t.position();
    t.setPosition({p.x, p.y + (hit->point.y - p.y), p.z});
  }
}

}  // namespace game
