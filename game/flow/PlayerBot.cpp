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
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/base/DrawnWeapon.h"
#include "game/base/Layers.h"
#include "game/base/Static.h"
#include "game/base/Tags.h"
#include "game/base/WeaponSlots.h"
#include "game/enemies/AI.h"
#include "game/enemies/AIBigBoss.h"
#include "game/enemies/AITerroist.h"
#include "game/match/ControlSettings.h"
#include "game/match/Hud.h"
#include "game/match/Item.h"

namespace game {

namespace {

// Sight lines leave out the shot layers (the player's, the enemies' and the boss's) and layer 2.
constexpr dl::LayerMask kSightMask = dl::kDefaultRaycastLayers & ~((dl::LayerMask{1} << layers::kPlayerShot) |
                                                                   (dl::LayerMask{1} << layers::kEnemyShot) |
                                                                   (dl::LayerMask{1} << layers::kBossShot));
// Enemies are aimed at the chest, this high above their feet; the boss stands 2.6 m tall.
constexpr float kChestHeight = 1.3f;
constexpr float kBossChestHeight = 1.9f;
constexpr float kHeadAboveChest = 0.45f;
const dl::Vec3 kLeftAxis{-1.0f, 0.0f, 0.0f};  // a positive turn about it raises the view

// Signed angle in degrees of the turn about `axis` that brings `from` onto `to` projected on
// the plane normal to `axis`.
float turnDegrees(const dl::Vec3& from, const dl::Vec3& to, const dl::Vec3& axis) {
  const dl::Vec3 onPlane = to - axis * glm::dot(to, axis);
  if (glm::dot(onPlane, onPlane) < 1e-8f) return 0.0f;
  return glm::degrees(std::atan2(glm::dot(axis, glm::cross(from, onPlane)), glm::dot(from, onPlane)));
}

bool isOf(const dl::SceneObject* hit, const dl::SceneObject& enemy) {
  for (const dl::Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
    if (&t->object() == &enemy) return true;
  return false;
}

dl::Vec3 above(const dl::SceneObject& o, float height) {
  return o.transform().position() + dl::Vec3(0.0f, height, 0.0f);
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

void PlayerBot::setSupply(bool on) {
  supply_ = on;
  if (!on && switchHeld_) {
    if (auto* devices = world_.service<dl::InputDevices>())
      devices->releaseAction(dl::InputAction::SwitchWeapon);
    switchHeld_ = false;
  }
  join();
}

void PlayerBot::join() {
  if ((aim_ || walk_ || fire_ || supply_) && !joined_) {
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

std::optional<dl::Vec3> PlayerBot::nearestPickup(dl::World& world, const dl::Vec3& at) const {
  std::optional<dl::Vec3> best;
  float bestDistance = pickupReach;
  world.forEachObject([&](dl::SceneObject& o) {
    if (!o.getComponent<Item>()) return;
    const dl::Vec3 p = o.transform().position();
    const float d = glm::length(p - at);
    if (d < bestDistance) {
      best = p;
      bestDistance = d;
    }
  });
  return best;
}

bool PlayerBot::ownsRounds() {
  for (std::size_t gun = 0; gun < Static::bullet.size(); ++gun)
    if (Static::hasGun[gun] && Static::bullet[gun] > 0) return true;
  return false;
}

void PlayerBot::switchIfEmpty(dl::World& world) {
  auto* devices = world.service<dl::InputDevices>();
  if (!devices) return;
  if (switchHeld_) {
    devices->releaseAction(dl::InputAction::SwitchWeapon);
    switchHeld_ = false;
    return;
  }
  int rounds = 0;
  for (int n : Static::bullet) rounds += std::max(n, 0);
  // A switch that came back to where it was found nothing better: wait for new rounds.
  if (switchedFrom_ >= 0 && DrawnWeapon::slot == switchedFrom_) {
    if (rounds == roundsAtSwitch_) return;
  }
  switchedFrom_ = -1;
  // The grenade bursts on the thrower too, so the bot keeps to guns and, without rounds, the knife.
  const int gun = gunOfSlot(DrawnWeapon::slot);
  const bool empty = gun >= 0 ? Static::bullet[static_cast<std::size_t>(gun)] <= 0
                              : DrawnWeapon::slot == kGrenadeSlot || rounds > 0;
  const double now = world.time().time;
  if (!empty || now - switchedAt_ < switchSeconds) return;
  devices->pressAction(dl::InputAction::SwitchWeapon);
  switchHeld_ = true;
  switchedAt_ = now;
  switchedFrom_ = DrawnWeapon::slot;
  roundsAtSwitch_ = rounds;
}

dl::Vec3 PlayerBot::nextCorner(dl::World& world, const dl::Vec3& from, const dl::Vec3& goal) {
  constexpr float kReached = 1.0f;  // a corner this close (horizontally) is passed
  const double now = world.time().time;
  if (now - plannedAt_ >= replanSeconds || path_.empty()) {
    plannedAt_ = now;
    path_.clear();
    const dl::NavSystem* nav = world.service<dl::NavSystem>();
    if (const dl::NavMesh* mesh = nav ? nav->navMesh() : nullptr) mesh->findPath(from, goal, path_);
  }
  for (const dl::Vec3& c : path_) {
    dl::Vec3 d = c - from;
    d.y = 0.0f;
    if (glm::length(d) > kReached) return c;
  }
  return goal;
}

dl::Vec2 PlayerBot::aimAxes(const dl::Transform& camera, const dl::Vec3& point, float gain) {
  const dl::Quat inverse = glm::inverse(camera.rotation());
  const dl::Vec3 local = inverse * (point - camera.position());
  const float yaw = turnDegrees(dl::kForward, local, dl::kUp);
  const float pitch = turnDegrees(dl::kForward, local, kLeftAxis);
  return {std::clamp(yaw * gain, -1.0f, 1.0f), std::clamp(pitch * gain, -1.0f, 1.0f)};
}

void PlayerBot::gatherEnemies(dl::World& world) {
  enemies_.clear();
  world.forEachObject([&](dl::SceneObject& o) {
    if (const AI* soldier = o.getComponent<AI>()) {
      if (soldier->state != AI::State::DEAD) enemies_.push_back({&o, above(o, kChestHeight)});
    } else if (const AITerroist* t = o.getComponent<AITerroist>()) {  // zombies too
      if (t->state != AITerroist::State::DEAD) enemies_.push_back({&o, above(o, kChestHeight)});
    } else if (const AIBigBoss* boss = o.getComponent<AIBigBoss>()) {
      if (boss->hpp > 0) enemies_.push_back({&o, above(o, kBossChestHeight)});
    }
  });
}

const PlayerBot::Enemy* PlayerBot::pickTarget(dl::World& world, const dl::Vec3& eye) {
  gatherEnemies(world);
  dl::PhysicsWorld* physics = world.service<dl::PhysicsWorld>();
  const Enemy* nearestSeen = nullptr;
  const Enemy* nearest = nullptr;
  float bestSeen = 0.0f;
  float best = 0.0f;
  for (Enemy& e : enemies_) {
    const float d = glm::length(e.aimPoint - eye);
    if (!nearest || d < best) {
      nearest = &e;
      best = d;
    }
    if (nearestSeen && d >= bestSeen) continue;
    // The chest, else the head over low cover (then aimed at).
    bool seen = true;
    if (physics) {
      auto hit = physics->linecast(eye, e.aimPoint, kSightMask);
      seen = !hit || isOf(hit->object, *e.object);
      const dl::Vec3 head = e.aimPoint + dl::Vec3(0.0f, kHeadAboveChest, 0.0f);
      if (!seen && supply_) {
        hit = physics->linecast(eye, head, kSightMask);
        seen = !hit || isOf(hit->object, *e.object);
        if (seen) e.aimPoint = head;
      }
    }
    if (seen) {
      nearestSeen = &e;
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
  if (!aim_ && !walk_ && !fire_ && !supply_) return;
  dl::SceneObject* camera = world.findWithTag(tags::kMainCamera);
  const Enemy* aimed = camera ? pickTarget(world, camera->transform().position()) : nullptr;
  target_ = aimed ? aimed->object : nullptr;
  dl::Vec2 look(0.0f);
  dl::Vec2 move(0.0f);
  const dl::Vec3 eye = camera ? camera->transform().position() : dl::Vec3(0.0f);
  std::optional<dl::Vec3> pickup;
  // With every owned gun dry a fight is lost anyway: it runs for rounds even under fire.
  if (camera && supply_ && (!targetSeen_ || !ownsRounds())) pickup = nearestPickup(world, eye);
  const dl::SceneObject* player = world.findWithTag(tags::kPlayer);
  if (camera && (pickup || (supply_ && aimed && !targetSeen_))) {
    // Along the navmesh to the pickup or the enemy out of sight, looking where it walks.
    const dl::Vec3 goal = pickup ? *pickup : aimed->object->transform().position();
    const dl::Vec3 feet = player ? player->transform().position() : eye;
    dl::Vec3 corner = nextCorner(world, feet, goal);
    corner.y = pickup ? goal.y : eye.y;
    look = aimAxes(camera->transform(), corner, aimGain);
    const float yaw = glm::radians(std::clamp(look.x / aimGain, -90.0f, 90.0f));
    move = {std::sin(yaw), std::cos(yaw)};
  } else if (aimed) {
    const dl::Vec3 chest = aimed->aimPoint;
    look = aimAxes(camera->transform(), chest, aimGain);
    dl::Vec3 flat = chest - camera->transform().position();
    flat.y = 0.0f;
    if (supply_ && glm::length(flat) < backOffDistance) {
      move = {0.0f, -1.0f};
    } else if (glm::length(flat) > walkDistance || !targetSeen_) {
      // Walk along the view's heading: forward, with a sideways share for what is left to turn.
      const float yaw = glm::radians(std::clamp(look.x / aimGain, -90.0f, 90.0f));
      move = {std::sin(yaw), std::cos(yaw)};
    }
  }
  move = unstuck(world, eye, move);
  if (supply_) switchIfEmpty(world);
  // A player with inverted looking pushes the stick down to look up; so does the bot.
  const dl::Vec2 push(look.x, ControlSettings::Current().invertY ? -look.y : look.y);
  if (aim_) feed(stickOnTag(world, tags::kLookStick), push, holdingLook_);
  const float cone = fireCone * aimGain;
  const bool explosive = DrawnWeapon::slot == weaponSlotOf("ShotGun") || DrawnWeapon::slot == kGrenadeSlot;
  const bool grenadeDrawn = supply_ && DrawnWeapon::slot == kGrenadeSlot;
  const bool tooClose = explosive && aimed && glm::length(aimed->aimPoint - eye) < blastDistance;
  if (fire_ && !lifted && target_ && targetSeen_ && !tooClose && !grenadeDrawn &&
      world.time().timeScale > 0.0 && std::abs(look.x) < cone && std::abs(look.y) < cone)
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
                     "hold the look stick toward the nearest living enemy each frame (off releases it)",
                     sw("bot_aim", &PlayerBot::aiming, &PlayerBot::setAim));
  console.addCommand("bot_walk", "bot_walk [on|off]",
                     "hold the movement stick toward the aimed enemy while it is far (off releases it)",
                     sw("bot_walk", &PlayerBot::walking, &PlayerBot::setWalk));
  console.addCommand("bot_fire", "bot_fire [on|off]",
                     "tap the attack button whenever an enemy in sight is under the crosshair",
                     sw("bot_fire", &PlayerBot::firing, &PlayerBot::setFire));
  console.addCommand("bot_supply", "bot_supply [on|off]",
                     "walk to the nearest pickup while no enemy is in sight or no owned gun has rounds, and "
                     "switch weapons when the drawn one is empty",
                     sw("bot_supply", &PlayerBot::supplying, &PlayerBot::setSupply));
}

}  // namespace game
