/*
 * Runs a boss that idles or walks between patrol points until it sees the player, then charges,
 * slams the ground at close range and throws volleys of pumpkins. The nav agent moves it outside
 * the attack; during the attack the agent is off, the rigid body is free and the code moves the
 * transform, with agentDrives as the switch between the two. The steps share time, timeCount and
 * lastPos, so a change of state has to mind what the last one left in them. Damage counts in the
 * attack state alone. Death puts the object away instead of destroying it, and onEnable sets it up
 * afresh.
 */
#include "game/enemies/AIBigBoss.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationState.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MinimapMarker.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/base/EndlessTally.h"
#include "game/base/LanguageManager.h"
#include "game/base/Layers.h"
#include "game/base/PoolKeys.h"
#include "game/base/Static.h"
#include "game/base/Tags.h"
#include "game/economy/BrawnManager.h"
#include "game/enemies/BulletEnemy.h"
#include "game/match/CNController.h"
#include "game/match/ObjectPooler.h"
#include "game/match/TextEffect.h"
#include "game/weapons/WeaponSupport.h"

namespace game {

// hpp, state, time, timeCount and attacking are set again by onEnable, so values given here for
// them do not last. lookPos is replaced too when the boss has a second child.
DL_REGISTER_COMPONENT(AIBigBoss, dl::Behaviour) {
  t.field("hp", &AIBigBoss::hp);
  t.field("hpp", &AIBigBoss::hpp);
  t.field("explosion", &AIBigBoss::explosion);
  t.field("anim", &AIBigBoss::anim);
  t.field("deadBody", &AIBigBoss::deadBody);
  t.field("patrolPos", &AIBigBoss::patrolPos);
  t.field("healthBar", &AIBigBoss::healthBar);
  t.field("layerMask", &AIBigBoss::layerMask);
  t.field("lookPos", &AIBigBoss::lookPos);
  t.field("state", &AIBigBoss::state);
  t.field("distance", &AIBigBoss::distance);
  t.field("attacking", &AIBigBoss::attacking);
  t.field("time", &AIBigBoss::time);
  t.field("bone", &AIBigBoss::bone);
  t.field("timeCount", &AIBigBoss::timeCount);
  t.field("hahaSound", &AIBigBoss::hahaSound);
  t.field("audioSource", &AIBigBoss::audioSource);
  t.field("hpPerLevel", &AIBigBoss::hpPerLevel);
  t.field("idleSightRange", &AIBigBoss::idleSightRange);
  t.field("walkSightRange", &AIBigBoss::walkSightRange);
  t.field("idleSeconds", &AIBigBoss::idleSeconds);
  t.field("walkSpeed", &AIBigBoss::walkSpeed);
  t.field("chargeSpeed", &AIBigBoss::chargeSpeed);
  t.field("stuckDistance", &AIBigBoss::stuckDistance);
  t.field("stuckSeconds", &AIBigBoss::stuckSeconds);
  t.field("arriveDistance", &AIBigBoss::arriveDistance);
  t.field("slamRange", &AIBigBoss::slamRange);
  t.field("keepDistance", &AIBigBoss::keepDistance);
  t.field("lostSightSeconds", &AIBigBoss::lostSightSeconds);
  t.field("farThrowSeconds", &AIBigBoss::farThrowSeconds);
  t.field("farThrowRange", &AIBigBoss::farThrowRange);
  t.field("jumpForce", &AIBigBoss::jumpForce);
  t.field("slamDelay", &AIBigBoss::slamDelay);
  t.field("slamRecover", &AIBigBoss::slamRecover);
  t.field("slamRadius", &AIBigBoss::slamRadius);
  t.field("slamDamage", &AIBigBoss::slamDamage);
  t.field("throwWindup", &AIBigBoss::throwWindup);
  t.field("pumpkinForce", &AIBigBoss::pumpkinForce);
  t.field("pumpkinLift", &AIBigBoss::pumpkinLift);
  t.field("hitScore", &AIBigBoss::hitScore);
  t.field("killScore", &AIBigBoss::killScore);
  t.field("coinsPerLevel", &AIBigBoss::coinsPerLevel);
  t.field("coinsBase", &AIBigBoss::coinsBase);
  t.field("barRaise", &AIBigBoss::barRaise);
  t.field("barMaxDepth", &AIBigBoss::barMaxDepth);
  t.field("barSizeAt", &AIBigBoss::barSizeAt);
  t.field("hitTextSeconds", &AIBigBoss::hitTextSeconds);
  t.field("killTextSeconds", &AIBigBoss::killTextSeconds);
  t.field("rewardTextSeconds", &AIBigBoss::rewardTextSeconds);
  t.field("rewardTextBelow", &AIBigBoss::rewardTextBelow);
  t.field("rewardTextColor", &AIBigBoss::rewardTextColor);
  t.field("deadBodySeconds", &AIBigBoss::deadBodySeconds);
  t.field("reportDelay", &AIBigBoss::reportDelay);
  t.message("damage", &AIBigBoss::damage);
}

namespace {

constexpr const char* kIdle = "idle";
constexpr const char* kWalk = "walk";
constexpr const char* kRun = "run";
constexpr const char* kAttack = "attack";
constexpr const char* kJump = "jump";
constexpr int kAttackLayer = 5;
constexpr int kEyeChild = 1;
// Pumpkins thrown by one call of throwPumpkin.
constexpr int kVolley = 3;
// Pumpkins start this many right vectors beside the eyes, and aim this far off the player.
constexpr int kSideFrom = -2, kSideTo = 1;
// Whole steps off the player's position: -2 to 2 along x and z, 0 to 3 upwards.
constexpr int kAimSide = 2, kAimUpTo = 3;
// Of a draw from 0 to 99, more than this picks the first choice (idle, a far throw).
constexpr int kHalf = 50;
constexpr const char* kSpawnerName = "SpawEnemy";
constexpr const char* kCanvasName = "Canvas";

const dl::MessageId& checkTotalKilledEnemy() {
  static const dl::MessageId id("checkTotalKilledEnemy");
  return id;
}

dl::Vec3 flat(dl::Vec3 v) {
  v.y = 0.0f;
  return v;
}

// Path of `t` below `root`, by names; empty when `t` is not below it.
std::string pathBelow(const dl::Transform& root, const dl::Transform& t) {
  std::string path;
  const dl::Transform* p = &t;
  // Climbs from the bone and puts each parent's name in front: a Spine below Hips below the root
  // gives "Hips/Spine". Running out of parents leaves p null, which yields the empty path.
  for (; p && p != &root; p = p->parent())
    path = path.empty() ? p->object().name() : p->object().name() + "/" + path;
  return p ? path : std::string();
}

}  // namespace

// Grows linearly with the level: hp 1000 and hpPerLevel 200 make 1600 at level 3.
int AIBigBoss::fullHp() const {
  return hp + hpPerLevel * Static::level;
}

// Worked out from the level at the moment of death, not the one the boss appeared in.
int AIBigBoss::bounty() const {
  return coinsPerLevel * Static::level + coinsBase;
}

// ---- creation and activation -----------------------------------------------------------------

void AIBigBoss::onCreate() {
  findPlayer();
  agent = getComponent<dl::NavAgent>();
  mTransform = &transform();
  rig = getComponent<dl::RigidBody>();
  // Only a first value; onEnable puts in the amount for the level.
  hpp = hp;
  createBar();
  // Sight lines and pumpkins start at this child. With no lookPos at all the boss sees nothing and
  // throws nothing.
  if (transform().childCount() > kEyeChild) lookPos = &transform().child(kEyeChild)->object();
  sphereCollider = getComponent<dl::SphereCollider>();
  audioSource = getComponent<dl::AudioSource>();
  marker_ = getComponent<dl::MinimapMarker>();
  setupAttackClip();
  // A volley's pumpkins may start in one spot; they must not burst on each other.
  if (auto* physics = world().service<dl::PhysicsWorld>())
    physics->setLayerCollision(layers::kBossShot, layers::kBossShot, false);
}

void AIBigBoss::findPlayer() {
  dl::SceneObject* player = world().findWithTag(tags::kPlayer);
  player_ = player;
  target = player ? &player->transform() : nullptr;
}

void AIBigBoss::createBar() {
  // Without a bar hBar stays empty, and placeBar, onDisable and die each test for that.
  if (healthBar.empty()) return;
  auto* res = world().service<dl::Resources>();
  dl::SceneObject* canvas = world().find(kCanvasName);
  if (!res || !canvas || canvas->transform().childCount() == 0) {
    dl::log::warn("boss: no HUD canvas with a child to hang the health bar on");
    return;
  }
  dl::SceneObject* bar = res->instantiate(healthBar, canvas->transform().child(0));
  if (!bar) return;
  bar->transform().setLocalPosition(dl::Vec3(0.0f));
  bar->transform().setLocalScale(dl::Vec3(1.0f));
  // Starts hidden; placeBar shows it once the boss is in front of the camera and near enough.
  bar->setActive(false);
  hBar = bar;
}

void AIBigBoss::setupAttackClip() {
  if (!anim) return;
  dl::AnimationState* attack = anim->state(kAttack);
  if (!attack) return;
  // On its own layer and limited to the bone's subtree, the throw can blend over a run or walk
  // without stopping the legs.
  attack->setLayer(kAttackLayer);
  if (bone) {
    const std::string upper = pathBelow(anim->transform(), bone->transform());
    if (!upper.empty()) attack->addMixingTransform(upper);
  }
}

void AIBigBoss::onEnable() {
  // The bar's full length for this life, kept apart from fullHp so that a level change does not
  // shift the bar. It is at least 1 because placeBar divides by it.
  activationHp_ = std::max(1, fullHp());
  hpp = fullHp();
  if (sphereCollider) sphereCollider->setEnabled(false);
  // A boss put away in the middle of an attack comes back with its agent off and its body free;
  // this undoes both before the agent is resumed.
  agentDrives(true);
  if (agent) agent->resume();
  state = STATEBOSS::IDLE;
  if (anim) anim->crossFade(kIdle);
  time = 0.0f;
  timeCount = 0.0f;
  // Routines end when the boss is put away; a slam cut short must not block the next ones.
  attacking = false;
  // Otherwise the first stuck test would compare with the place where the boss was put away.
  lastPos = transform().position();
  if (marker_) marker_->setEnabled(true);
}

void AIBigBoss::onDisable() {
  if (hBar) hBar->setActive(false);  // no bar floats over a boss that is not there
}

void AIBigBoss::onDestroy() {
  if (hBar) world().destroy(*hBar);  // it hangs on the HUD, not below the boss
}

void AIBigBoss::onStart() {
  if (!player_) findPlayer();  // the player may come later in the scene than the boss
}

// Agent and physics must not both move the boss: on means agent enabled and body kinematic, off
// the reverse. The velocity is cleared just on a real change to free, so a repeated call with off
// does not cut a jump short.
void AIBigBoss::agentDrives(bool on) {
  if (agent) agent->setEnabled(on);
  if (!rig) return;
  // The agent's walk was the kinematic body's velocity; the body starts its own at rest.
  if (!on && rig->isKinematic) rig->velocity = dl::Vec3(0.0f);
  rig->isKinematic = on;
}

// ---- shared steps ----------------------------------------------------------------------------

dl::Vec3 AIBigBoss::playerPosition() const {
  // With no player the boss's own position stands in, so a volley already winding up comes down
  // around the boss.
  return player_ && target ? target->position() : transform().position();
}

float AIBigBoss::flatDistanceTo(const dl::Vec3& p) const {
  return glm::length(flat(p - transform().position()));
}

bool AIBigBoss::hasPatrolPoint() const {
  // The list may hold empty slots, so its size alone does not tell whether there is somewhere to
  // walk.
  return std::any_of(patrolPos.begin(), patrolPos.end(),
                     [](const dl::SceneObject* p) { return p != nullptr; });
}

dl::Vec3 AIBigBoss::randomPatrolPoint() const {
  if (patrolPos.empty()) return transform().position();
  const dl::SceneObject* p =
      patrolPos[static_cast<std::size_t>(dl::Random::range(0, static_cast<int>(patrolPos.size()) - 1))];
  // An empty slot gives the boss's own position. The walk then counts as arrived at once and
  // another choice is drawn.
  return p ? p->transform().position() : transform().position();
}

// Has no range limit of its own: idleFrame and walkFrame test the distance first, while an attack
// goes on at any distance. A line that hits nothing counts as not seen.
bool AIBigBoss::CanSeeTarget() const {
  if (!player_ || !target || !lookPos) return false;
  dl::PhysicsWorld* physics = world().service<dl::PhysicsWorld>();
  if (!physics) return false;
  const auto hit = physics->linecast(lookPos->transform().position(), target->position(),
                                     static_cast<dl::LayerMask>(layerMask));
  return hit && hit->transform == target;
}

void AIBigBoss::enterAttack() {
  if (sphereCollider) sphereCollider->setEnabled(true);
  state = STATEBOSS::ATTACK;
  // time was the idle timer until now. In the attack it measures lost sight and the gap between
  // far throws.
  time = 0.0f;
  // The agent is stopped while it is still enabled; the next line switches it off.
  if (agent && agent->enabled()) agent->stop();
  agentDrives(false);
  if (anim) anim->play(kRun, dl::PlayMode::StopSameLayer);
}

// Ends an attack or a walk with a fresh choice. The agent takes over again first, since the orders
// below need it enabled.
void AIBigBoss::gotoRandomOrIdle() {
  if (sphereCollider) sphereCollider->setEnabled(false);
  agentDrives(true);
  if (agent) agent->resume();
  // A draw of 51 to 99 means idle, 49 chances in 100, and 0 to 50 means walk.
  const int r = dl::Random::range(0, 99);
  // Without patrol points there is nowhere to walk to.
  if (r > kHalf || !hasPatrolPoint()) {
    state = STATEBOSS::IDLE;
    if (anim) anim->play(kIdle, dl::PlayMode::StopSameLayer);
    if (agent) agent->stop();
    return;
  }
  state = STATEBOSS::WALK;
  targetRandom = randomPatrolPoint();
  if (anim) anim->play(kWalk, dl::PlayMode::StopSameLayer);
  if (agent) {
    agent->setDestination(targetRandom);
    agent->speed = walkSpeed;
    agent->resume();
  }
}

// Compares with the position at the end of the previous frame, so callers must write lastPos after
// this call. The limit is per frame: a stuckDistance of 0.01 at 0.02 s a frame means slower than
// 0.5 m/s. A frame with enough movement does not clear timeCount, so short halts add up until
// stuckSeconds is passed.
bool AIBigBoss::stuckFor(float dt) {
  if (glm::length(flat(transform().position() - lastPos)) >= stuckDistance) return false;
  timeCount += dt;
  if (timeCount <= stuckSeconds) return false;
  timeCount = 0.0f;
  return true;
}

void AIBigBoss::MoveTowards(const dl::Vec3& position) {
  const float dt = Component::time().dt();
  dl::Transform& t = transform();
  const dl::Vec3 to = flat(position - t.position());
  // Right below or above the target there is no direction to turn to, and normalize would divide
  // by zero; the boss keeps its heading.
  if (glm::dot(to, to) > 1e-8f) t.setRotation(dl::lookRotation(glm::normalize(to)));
  t.setPosition(t.position() + flat(t.forward()) * chargeSpeed * dt);
  if (anim) anim->crossFade(kRun);
  // The charge goes straight ahead and cannot get round an obstacle. Once stuck, it hands over to
  // the agent, which heads for where the player is now, and throws a volley meanwhile.
  if (stuckFor(dt)) {
    if (anim) anim->crossFade(kRun);
    state = STATEBOSS::GOTOLASTPOSTARGET;
    if (sphereCollider) sphereCollider->setEnabled(false);
    targetRandom = playerPosition();
    agentDrives(true);
    if (agent) {
      agent->resume();
      agent->setDestination(targetRandom);
    }
    startRoutine(throwPumpkin());
  }
  // Written here and not in attackFrame, so time spent standing still near the player is not taken
  // for being stuck.
  lastPos = t.position();
}

// ---- every frame -----------------------------------------------------------------------------

void AIBigBoss::onFrame() {
  const float dt = Component::time().dt();
  // Infinity makes each "nearer than" test fail, so without a player neither sight nor a slam is
  // tried.
  distance = player_ && target ? flatDistanceTo(target->position()) : std::numeric_limits<float>::infinity();
  // One after another, each on the state the ones before left: a frame may pass through several.
  if (state == STATEBOSS::IDLE) idleFrame(dt);
  if (state == STATEBOSS::WALK) walkFrame(dt);
  if (state == STATEBOSS::ATTACK) attackFrame(dt);
  if (state == STATEBOSS::GOTOLASTPOSTARGET) goToPointFrame(dt);
  placeBar();
}

void AIBigBoss::idleFrame(float dt) {
  // The distance test comes first and saves the line cast while the player is far off. The laugh
  // belongs to this way into the attack; one begun from a walk is silent.
  if (distance < idleSightRange && CanSeeTarget()) {
    if (audioSource && !hahaSound.empty()) audioSource->playOneShot(hahaSound);
    enterAttack();
    return;
  }
  time += dt;
  if (time > idleSeconds) {
    time = 0.0f;
    gotoRandomOrIdle();
  }
}

void AIBigBoss::walkFrame(float dt) {
  if (distance < walkSightRange && CanSeeTarget())
    enterAttack();
  else if (flatDistanceTo(targetRandom) < arriveDistance)
    gotoRandomOrIdle();
  // Tested whichever branch ran above, so it may follow enterAttack in the same frame. That is why
  // the collider and the agent are set again here.
  if (stuckFor(dt)) {
    if (anim) anim->crossFade(kRun);
    state = STATEBOSS::GOTOLASTPOSTARGET;
    if (sphereCollider) sphereCollider->setEnabled(false);
    targetRandom = randomPatrolPoint();
    agentDrives(true);
    if (agent) {
      agent->resume();
      agent->setDestination(targetRandom);
    }
  }
  lastPos = transform().position();
}

void AIBigBoss::attackFrame(float dt) {
  // The slam runs beside the attack state, and attacking holds back the next one until its
  // recovery is over.
  if (distance < slamRange && !attacking) startRoutine(attackJumpGround());
  if (!CanSeeTarget()) {
    if (anim) anim->crossFade(kIdle);
    // The same timer counts seconds out of sight and seconds of charging, and seeing the player
    // again does not reset it.
    time += dt;
    if (time > lostSightSeconds) {
      time = 0.0f;
      // A parting volley at the player's position, though he is hidden, before the boss leaves the
      // attack and can no longer be hurt.
      startRoutine(throwPumpkin());
      gotoRandomOrIdle();
    }
  } else if (distance > keepDistance) {
    MoveTowards(playerPosition());
    time += dt;
    if (time > farThrowSeconds && distance > farThrowRange) {
      // Reset before the draw, so a draw that yields no throw still costs the full wait until the
      // next chance.
      time = 0.0f;
      if (dl::Random::range(0, 99) > kHalf) startRoutine(throwPumpkin());
    }
  }
}

// The player is not looked for on this run. Sight counts again once the boss has arrived and idles
// or walks.
void AIBigBoss::goToPointFrame(float dt) {
  if (flatDistanceTo(targetRandom) < arriveDistance) gotoRandomOrIdle();
  if (stuckFor(dt)) {
    targetRandom = randomPatrolPoint();
    if (agent) agent->setDestination(targetRandom);
    startRoutine(throwPumpkin());
  }
  lastPos = transform().position();
}

void AIBigBoss::placeBar() {
  dl::SceneObject* bar = hBar.get();
  if (!bar) return;
  // The main camera is kept between frames and looked up again when it is gone or switched off.
  if (!camera_ || !camera_->isActiveAndEnabled()) camera_ = dl::Camera::main(world());
  const dl::Camera* cam = camera_.get();
  const dl::Vec3 screen =
      cam ? cam->worldToScreenPoint(transform().position() + dl::Vec3(0.0f, barRaise, 0.0f)) : dl::Vec3(0.0f);
  // Depth 0 or less is behind the camera, where the projected point would put the bar in a false
  // place.
  if (cam && screen.z > 0.0f && screen.z < barMaxDepth) {
    if (!bar->activeSelf()) bar->setActive(true);
    if (auto* rect = bar->getComponent<dl::RectTransform>()) {
      rect->refreshFromParent();
      rect->setPivotScreenPosition({screen.x, screen.y});
    }
    // Shrinks with depth as the boss does: with barSizeAt 10 the scale is 0.5 at depth 20 and 1 at
    // depth 10.
    const float s = barSizeAt / screen.z;
    bar->transform().setLocalScale({s, s, 1.0f});
  } else if (bar->activeSelf()) {
    bar->setActive(false);
  }
  if (dl::Transform* fill = bar->transform().childCount() > 0 ? bar->transform().child(0) : nullptr) {
    dl::Vec3 scale = fill->localScale();
    // 400 of 1600 hit points give 0.25. The casts matter, since whole-number division would give 0
    // for any hurt boss.
    scale.x = std::clamp(static_cast<float>(hpp) / static_cast<float>(activationHp_), 0.0f, 1.0f);
    fill->setLocalScale(scale);
  }
}

// ---- damage and death ------------------------------------------------------------------------

void AIBigBoss::damage(int dam) {
  // Hits outside the attack state are dropped and do not wake the boss. The test on hpp keeps a
  // second hit from paying the reward again.
  if (hpp <= 0 || state != STATEBOSS::ATTACK) return;
  hpp -= dam;
  if (hpp > 0) {
    Static::score += hitScore;
    writeScore();
    showText(transform().position(),
             chinese() ? fmt::format("+{} 分数", hitScore) : fmt::format("+{} point", hitScore),
             hitTextSeconds, nullptr);
    return;
  }
  // The killing hit earns killScore alone; hitScore is for hits the boss survives.
  die();
}

void AIBigBoss::writeScore() const {
  if (CNController::textScore)
    CNController::textScore->text = fmt::format("{}{}", chinese() ? "分数：" : "Score : ", Static::score);
}

void AIBigBoss::showText(const dl::Vec3& at, const std::string& str, float seconds,
                         const dl::Color* colour) const {
  ObjectPooler* pool = ObjectPooler::SharedInstance;
  // When the pool has nothing to give, the text is dropped without notice.
  dl::SceneObject* o = pool ? pool->GetPooledObject(pool::kTextEffect) : nullptr;
  if (!o) return;
  if (auto* effect = o->getComponent<TextEffect>()) {
    effect->pos3D = at;
    effect->timeShowText = seconds;
    dl::Text* label = effect->text ? effect->text : o->getComponent<dl::Text>();
    if (label) {
      label->text = str;
      if (colour) label->color = *colour;
    }
  }
  // Switched on last, so the effect starts with its text, place and duration already filled in.
  o->setActive(true);
}

void AIBigBoss::die() {
  const dl::Vec3 at = transform().position();
  const dl::Quat turn = transform().rotation();
  // Ends a slam or volley under way. The object itself lives on, so the rest of this method can
  // still use its fields.
  object().setActive(false);
  if (hBar) hBar->setActive(false);
  if (marker_) marker_->setEnabled(false);
  if (auto* res = world().service<dl::Resources>(); res && !deadBody.empty()) {
    if (dl::SceneObject* body = res->instantiate(deadBody, at, turn)) world().destroy(*body, deadBodySeconds);
  }

  Static::score += killScore;
  writeScore();
  // Worked out once, so the coins paid and the amounts in both texts agree.
  const int b = bounty();
  BrawnManager::Instance().AddCoins(b);
  showText(at,
           chinese() ? fmt::format("击败恐怖分子头目 !!!\n+{} 分数\n 获得 {} 积分", killScore, b)
                     : fmt::format("Big Monster killed !!!\n+{} point\n Reward {} coins", killScore, b),
           killTextSeconds, nullptr);
  showText(at - dl::Vec3(0.0f, rewardTextBelow, 0.0f),
           chinese() ? fmt::format("获得 {} 积分", b) : fmt::format("Reward {} coins", b), rewardTextSeconds,
           &rewardTextColor);

  // Counted before the label is written, which prints the new number.
  Static::numKilledEnemy += 1;
  if (CNController::textEnemy)
    CNController::textEnemy->text = fmt::format(
        "{}{}/{}", chinese() ? "击败数：" : "Killed : ", Static::numKilledEnemy, EndlessTally::totalEnemy);

  dl::SceneObject* spawner = world().find(kSpawnerName);
  // Score, coins and texts are done by now, so a missing spawner costs just the report.
  if (!spawner) {
    dl::log::error("boss: no object named \"{}\" to report the kill to", kSpawnerName);
    return;
  }
  // The delay is handed over with the message instead of being waited out here, because routines
  // of this object ended when it was put away.
  world().sendMessage(*spawner, checkTotalKilledEnemy(), reportDelay, dl::SendOptions::RequireReceiver);
}

// ---- timed routines --------------------------------------------------------------------------

dl::Routine AIBigBoss::attackJumpGround() {
  attacking = true;
  if (sphereCollider) sphereCollider->setEnabled(true);
  // Multiplied by the mass, so the jump is equally high for a light or a heavy body. It needs the
  // free body that enterAttack has set up.
  if (rig) rig->addForce(dl::Vec3(0.0f, jumpForce * rig->mass, 0.0f));
  if (anim) anim->play(kJump, dl::PlayMode::StopSameLayer);
  co_await dl::waitSeconds(slamDelay);
  placeFromPool(pool::kExplosion, transform().position());
  // onFrame keeps distance up to date during the wait, so a player who gets out of slamRadius in
  // time is not hurt. It is a horizontal distance: jumping does not help.
  if (distance < slamRadius && player_) {
    if (auto* player = player_->getComponent<CNController>()) player->PlayerDamage(slamDamage);
  }
  if (anim) anim->crossFade(kIdle);
  co_await dl::waitSeconds(slamRecover);
  // Released after the recovery, so slams start at least slamDelay plus slamRecover apart.
  attacking = false;
}

// Not tied to a state: a volley started in an attack is still thrown after the boss has turned to
// walking or idling. Being put away ends it.
dl::Routine AIBigBoss::throwPumpkin() {
  if (anim) anim->blend(kAttack);
  co_await dl::waitSeconds(throwWindup);
  ObjectPooler* pool = ObjectPooler::SharedInstance;
  for (int n = 0; n < kVolley; ++n) {
    // Tested after the wind-up, so the throwing clip plays even when nothing can be thrown.
    if (!pool || !lookPos) break;
    // One of four spots, from two steps left of the eyes to one step right.
    const float k = static_cast<float>(dl::Random::range(kSideFrom, kSideTo));
    const dl::Vec3 from = lookPos->transform().position() + transform().right() * k;
    // Drawn one by one: the order of a call's arguments is not fixed.
    const float i = static_cast<float>(dl::Random::range(-kAimSide, kAimSide));
    const float j = static_cast<float>(dl::Random::range(0, kAimUpTo));
    const float l = static_cast<float>(dl::Random::range(-kAimSide, kAimSide));
    const dl::Vec3 aim = playerPosition() + dl::Vec3(i, j, l);
    const dl::Vec3 toAim = aim - from;
    // When start and aim coincide there is no direction to normalize, so the pumpkin flies
    // straight ahead.
    const dl::Vec3 dir = glm::dot(toAim, toAim) > 1e-8f ? glm::normalize(toAim) : transform().forward();
    dl::SceneObject* pumpkin =
        launchFromPool(pool::kBossPumpkin, from, dir * pumpkinForce + dl::Vec3(0.0f, pumpkinLift, 0.0f));
    if (auto* shell = pumpkin ? pumpkin->getComponent<BulletEnemy>() : nullptr) shell->setOrigin(from);
  }
}

}  // namespace game
