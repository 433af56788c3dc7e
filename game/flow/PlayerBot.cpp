#include "game/flow/PlayerBot.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "engine/console/Console.h"
#include "engine/console/ValueText.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputDevices.h"
#include "engine/input/Joystick.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/base/Tags.h"
#include "game/enemies/AI.h"
#include "game/match/Hud.h"

namespace game {

namespace {

// Sight lines leave out the shot layers (8: the player's, 9: the soldiers') and layer 2.
constexpr dl::LayerMask kSightMask =
    dl::kDefaultRaycastLayers & ~((dl::LayerMask{1} << 8) | (dl::LayerMask{1} << 9));
// Soldiers are aimed at the chest, from their feet.
constexpr float kChestHeight = 1.3f;
const dl::Vec3 kLeftAxis{-1.0f, 0.0f, 0.0f};  // a positive turn about it raises the view

// Signed angle in degrees of the turn about `axis` that brings `from` onto `to` projected on
// the plane normal to `axis`.
float turnDegrees(const dl::Vec3& from, const dl::Vec3& to, const dl::Vec3& axis) {
  const dl::Vec3 onPlane = to - axis * glm::dot(to, axis);
  if (glm::dot(onPlane, onPlane) < 1e-8f) return 0.0f;
  return glm::degrees(std::atan2(glm::dot(axis, glm::cross(from, onPlane)), glm::dot(from, onPlane)));
}

bool isOf(const dl::SceneObject* hit, const dl::SceneObject& soldier) {
  for (const dl::Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
    if (&t->object() == &soldier) return true;
  return false;
}

dl::Vec3 chestOf(const dl::SceneObject& soldier) {
  return soldier.transform().position() + dl::Vec3(0.0f, kChestHeight, 0.0f);
}

}  // namespace

PlayerBot::PlayerBot(dl::World& world) : world_(world) {}

PlayerBot::~PlayerBot() {
  if (joined_) world_.removeSystem(*this);
}

void PlayerBot::setAim(bool on) {
  aim_ = on;
  if (!on) {
    if (holdingLook_) feed(stickOnTag(world_, tags::kLookStick), dl::Vec2(0.0f), holdingLook_);
    holdingLook_ = false;
  }
  join();
}

void PlayerBot::setWalk(bool on) {
  walk_ = on;
  if (!on) {
    if (holdingMove_) feed(stickOnTag(world_, tags::kMoveStick), dl::Vec2(0.0f), holdingMove_);
    holdingMove_ = false;
  }
  join();
}

void PlayerBot::setFire(bool on) {
  fire_ = on;
  if (!on && fireHeld_) pressFire(world_, false);
  join();
}

void PlayerBot::join() {
  if ((aim_ || walk_ || fire_) && !joined_) {
    world_.addSystem(*this);
    joined_ = true;
  }
}

// The fire action held for one frame, as a key press: the desktop controls turn it into the
// attack button's tap. Pointer events would not do from here: the frame's event queue has been
// read by now and is cleared after the frame.
void PlayerBot::pressFire(dl::World& world, bool press) {
  auto* devices = world.service<dl::InputDevices>();
  if (!devices) return;
  if (press) {
    devices->pressAction(dl::InputAction::Fire);
    fireHeld_ = true;
  } else {
    devices->releaseAction(dl::InputAction::Fire);
    fireHeld_ = false;
  }
}

dl::Vec2 PlayerBot::aimAxes(const dl::Transform& camera, const dl::Vec3& point, float gain) {
  const dl::Quat inverse = glm::inverse(camera.rotation());
  const dl::Vec3 local = inverse * (point - camera.position());
  const float yaw = turnDegrees(dl::kForward, local, dl::kUp);
  const float pitch = turnDegrees(dl::kForward, local, kLeftAxis);
  return {std::clamp(yaw * gain, -1.0f, 1.0f), std::clamp(pitch * gain, -1.0f, 1.0f)};
}

dl::SceneObject* PlayerBot::pickTarget(dl::World& world, const dl::Vec3& eye) {
  dl::PhysicsWorld* physics = world.service<dl::PhysicsWorld>();
  dl::SceneObject* nearestSeen = nullptr;
  dl::SceneObject* nearest = nullptr;
  float bestSeen = 0.0f;
  float best = 0.0f;
  for (AI* ai : world.findObjectsOfType<AI>(false)) {
    if (ai->state == AI::State::DEAD) continue;
    dl::SceneObject& soldier = ai->object();
    const dl::Vec3 chest = chestOf(soldier);
    const float d = glm::length(chest - eye);
    if (!nearest || d < best) {
      nearest = &soldier;
      best = d;
    }
    if (nearestSeen && d >= bestSeen) continue;
    bool seen = true;
    if (physics) {
      auto hit = physics->linecast(eye, chest, kSightMask);
      seen = !hit || isOf(hit->object, soldier);
    }
    if (seen) {
      nearestSeen = &soldier;
      bestSeen = d;
    }
  }
  // One in sight first; else turn toward where the nearest will come from.
  targetSeen_ = nearestSeen != nullptr;
  return nearestSeen ? nearestSeen : nearest;
}

void PlayerBot::frame(dl::World& world) {
  // Lifted this frame: the next press waits a frame, so down and up never share one.
  const bool lifted = fireHeld_;
  if (lifted) pressFire(world, false);
  if (!aim_ && !walk_ && !fire_) return;
  dl::SceneObject* camera = world.findWithTag(tags::kMainCamera);
  target_ = camera ? pickTarget(world, camera->transform().position()) : nullptr;
  dl::Vec2 look(0.0f);
  dl::Vec2 move(0.0f);
  if (target_) {
    const dl::Vec3 chest = chestOf(*target_);
    look = aimAxes(camera->transform(), chest, aimGain);
    dl::Vec3 flat = chest - camera->transform().position();
    flat.y = 0.0f;
    if (glm::length(flat) > walkDistance || !targetSeen_) {
      // Walk along the view's heading: forward, with a sideways share for what is left to turn.
      const float yaw = glm::radians(std::clamp(look.x / aimGain, -90.0f, 90.0f));
      move = {std::sin(yaw), std::cos(yaw)};
    }
  }
  move = unstuck(world, camera ? camera->transform().position() : dl::Vec3(0.0f), move);
  if (aim_) feed(stickOnTag(world, tags::kLookStick), look, holdingLook_);
  const float cone = fireCone * aimGain;
  if (fire_ && !lifted && target_ && targetSeen_ && world.time().timeScale > 0.0 && std::abs(look.x) < cone &&
      std::abs(look.y) < cone)
    pressFire(world, true);
  if (walk_) feed(stickOnTag(world, tags::kMoveStick), move, holdingMove_);
}

// A walk that has not got anywhere for a while is up against something: side-step, one way and
// then the other, for a moment.
dl::Vec2 PlayerBot::unstuck(dl::World& world, const dl::Vec3& at, dl::Vec2 move) {
  const double now = world.time().time;
  if (move == dl::Vec2(0.0f)) {
    checkedAt_ = now;
    checkedFrom_ = at;
    return move;
  }
  if (now < sidestepUntil_) return {sidestepSign_, 0.3f};
  if (now - checkedAt_ >= stuckSeconds) {
    dl::Vec3 gone = at - checkedFrom_;
    gone.y = 0.0f;
    if (glm::length(gone) < stuckDistance) {
      sidestepSign_ = -sidestepSign_;
      sidestepUntil_ = now + sidestepSeconds;
    }
    checkedAt_ = now;
    checkedFrom_ = at;
  }
  return move;
}

void PlayerBot::feed(dl::Joystick* stick, dl::Vec2 value, bool& holding) {
  if (!stick) {
    holding = false;
    return;
  }
  if (value != dl::Vec2(0.0f)) {
    stick->hold(value);
    holding = true;
  } else if (holding) {
    stick->releaseHold();
    holding = false;
  }
}

void registerBotCommands(dl::Console& console, dl::World& world) {
  auto bot = std::make_shared<PlayerBot>(world);
  auto sw = [bot](const char* name, bool (PlayerBot::*get)() const, void (PlayerBot::*set)(bool)) {
    return [bot, name, get, set](dl::CommandCall& c) {
      if (c.argc() == 0) {
        c.print(((*bot).*get)() ? "on" : "off");
        return dl::CommandResult::success();
      }
      if (c.argc() != 1) return c.usageError();
      const auto on = dl::parseBool(c.arg(0));
      if (!on)
        return dl::CommandResult::failure(std::string(name) + ": expected on or off, got '" + c.arg(0) + "'");
      ((*bot).*set)(*on);
      return dl::CommandResult::success();
    };
  };
  console.addCommand("bot_aim", "bot_aim [on|off]",
                     "hold the look stick toward the nearest living soldier each frame (off releases it)",
                     sw("bot_aim", &PlayerBot::aiming, &PlayerBot::setAim));
  console.addCommand("bot_walk", "bot_walk [on|off]",
                     "hold the movement stick toward the aimed soldier while it is far (off releases it)",
                     sw("bot_walk", &PlayerBot::walking, &PlayerBot::setWalk));
  console.addCommand("bot_fire", "bot_fire [on|off]",
                     "tap the attack button whenever a soldier in sight is under the crosshair",
                     sw("bot_fire", &PlayerBot::firing, &PlayerBot::setFire));
}

}  // namespace game
