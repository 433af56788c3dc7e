/*
 * Drives a pooled enemy through roaming, closing in, standing fire and hiding as a state machine:
 * onFrame runs the step of the current state, and that step picks the next one. Movement has two
 * modes: either the agent walks a kinematic body, or the agent is stopped and the code moves a
 * dynamic body itself. Changes of state therefore switch agent, body and sphere together. The
 * steps share targetRandom as the current destination, and timeCount as both stuck and lost-sight
 * timer. Shots run as routines that hold isAttacking until their pause is over. Death stops the
 * state machine, onEnable undoes what death changed, and a delayed disableObject returns the
 * object to the pool.
 */
#include "game/enemies/AITerroist.h"

#include <cmath>
#include <utility>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationState.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MinimapMarker.h"
#include "game/base/EndlessTally.h"
#include "game/base/Static.h"
#include "game/base/Tags.h"

namespace game {

// The strings here are used as keys elsewhere: startByName passes "Shoot" and "ShootWhenRun", and
// countKill invokes "disableObject". Renaming one means renaming its callers too. onCreate looks
// up neither anim, bone nor muzzleFlash, so those have to be set from outside.
DL_REGISTER_COMPONENT(AITerroist, dl::Behaviour) {
  t.field("bone", &AITerroist::bone);
  t.field("layerMask", &AITerroist::layerMask);
  t.field("targetRandom", &AITerroist::targetRandom);
  t.field("nodeArrayPoints", &AITerroist::nodeArrayPoints);
  t.field("shootRange", &AITerroist::shootRange);
  t.field("shootAngle", &AITerroist::shootAngle);
  t.field("dontComeCloserRange", &AITerroist::dontComeCloserRange);
  t.field("attackRange", &AITerroist::attackRange);
  t.field("delayShootTime", &AITerroist::delayShootTime);
  t.field("anim", &AITerroist::anim);
  t.field("speed", &AITerroist::speed);
  t.field("runSpeed", &AITerroist::runSpeed);
  t.field("rotationSpeed", &AITerroist::rotationSpeed);
  t.field("jumping", &AITerroist::jumping);
  t.field("fireSound", &AITerroist::fireSound);
  t.field("soundDie", &AITerroist::soundDie);
  t.field("isAttacking", &AITerroist::isAttacking);
  t.field("timeGoHide", &AITerroist::timeGoHide);
  t.field("hp", &AITerroist::hp);
  t.field("hhp", &AITerroist::hhp);
  t.field("muzzleFlash", &AITerroist::muzzleFlash);
  t.field("audioSource", &AITerroist::audioSource);
  t.field("state", &AITerroist::state);
  t.field("lastVisiblePlayerPosition", &AITerroist::lastVisiblePlayerPosition);
  t.field("agent", &AITerroist::agent);
  t.field("timeCount", &AITerroist::timeCount);
  t.field("lastPos", &AITerroist::lastPos);
  t.field("TIMERANDOMHIDE", &AITerroist::TIMERANDOMHIDE);
  t.field("TIMEATTACK", &AITerroist::TIMEATTACK);
  t.field("scoreAdward", &AITerroist::scoreAdward);
  t.field("sphereCollider", &AITerroist::sphereCollider);
  t.field("shotForce", &AITerroist::shotForce);
  t.field("terrainMask", &AITerroist::terrainMask);
  t.message("damage", &AITerroist::damage);
  t.message("stopAttack", &AITerroist::stopAttack);
  t.message("disableObject", &AITerroist::disableObject);
  t.message("jump", &AITerroist::jump);
  t.routine("Shoot", &AITerroist::Shoot);
  t.routine("ShootWhenRun", &AITerroist::ShootWhenRun);
}

namespace {

// A roaming terrorist engages only a player less than this much higher or lower.
constexpr float kEngageHeight = 12.0f;
// Moving less than this in a frame counts as standing still; still for longer than kStuckSeconds
// is stuck.
constexpr float kStuckStep = 0.04f;
constexpr float kStuckSeconds = 2.0f;
// Losing sight in standing fire for longer than this in all sends it after the player.
constexpr float kLostSightSeconds = 2.0f;
constexpr float kArrivedSquared = 2.0f;  // at a destination within sqrt(2) m
constexpr float kTurnMinimum = 0.1f;     // nearer than this horizontally it does not turn
// The ray that keeps its feet on the ground: from this high above its position, this long.
constexpr float kGroundFrom = 1.0f;
// Starting 1.0 above the position, the ray ends 0.2 below it. Ground up to 1 m higher lifts the
// body, but a drop deeper than 0.2 is not snapped to.
constexpr float kGroundRay = 1.2f;
constexpr float kClipSpeed = 1.8f;      // of the run and walk clips
// The two upper-body clips need layers of their own so that they can play over the run and walk
// clips. The running shot has the higher one and so takes precedence over the idle pose.
constexpr int kUpperBodyLayer = 5;      // "idle"
constexpr int kRunShotLayer = 6;        // "shoot_ak48"
constexpr float kFlashSeconds = 0.05f;  // the standing shot's muzzle flash
constexpr float kRunShotPause = 0.3f;   // added to delayShootTime between running shots
constexpr float kRunShotFade = 0.1f;
constexpr float kHideLow = 4.0f, kHideHigh = 8.0f;
constexpr float kLiveDrag = 0.9f;
constexpr float kDeadDrag = 5.0f;
constexpr float kJumpPerKg = 320.0f;
constexpr float kClearAwaySeconds = 5.0f;

// The id is built on the first call, not during static initialisation, and is then reused.
const dl::MessageId& levelUpMessage() {
  static const dl::MessageId id("levelUp");
  return id;
}

}  // namespace

std::string AITerroist::AnimaStr(const dl::Animation* animation, const std::string& name) {
  return enemy::animaStr(animation, name);
}

// ---- shared steps ----------------------------------------------------------------------------

dl::Vec3 AITerroist::playerPosition() const {
  // Without a player this yields its own position, so distances come out as zero and no caller has
  // to handle a missing player. target is a raw pointer, which is why player_ is tested along with
  // it.
  return player_ && target ? target->position() : transform().position();
}

dl::Vec3 AITerroist::randomWaypoint() const {
  // With no waypoints it returns its own position, which makes the destination the spot it stands
  // on. This check also keeps the range below from becoming 0 to -1.
  if (!nodeArrayPoints || nodeArrayPoints->transform().childCount() == 0) return transform().position();
  const int n = nodeArrayPoints->transform().childCount();
  return nodeArrayPoints->transform().child(dl::Random::range(0, n - 1))->position();
}

float AITerroist::frameTime() const {
  return static_cast<float>(world().time().deltaTime);
}

void AITerroist::setSphere(bool on) {
  if (sphereCollider) sphereCollider->setEnabled(on);
}

// Call this together with agent->resume() or agent->stop(): true goes with a walking agent, false
// with steps of its own.
void AITerroist::agentWalks(bool walking) {
  if (body_) body_->isKinematic = walking;
}

void AITerroist::markerOn(bool on) {
  if (marker_) marker_->setEnabled(on);
}

void AITerroist::startByName(const char* routine) {
  startRoutine(routine);
}

void AITerroist::findWaypoints() {
  if (!nodeArrayPoints) nodeArrayPoints = world().find("WaypointPathfinder");
}

// The growth stays in hp. With perLevel 20 at level 3, a base of 200 becomes 260, and the next
// enabling at that level makes it 320.
void AITerroist::raiseHp(int perLevel) {
  hp += perLevel * Static::level;
  hhp = hp;
}

bool AITerroist::CanSeeTarget() const {
  if (!player_ || !target) return false;
  dl::PhysicsWorld* physics = world().service<dl::PhysicsWorld>();
  if (!physics) return false;
  // The line runs from eye height to the player's position, and the first thing hit must be the
  // player's own transform. A hit on another object, or no hit at all, counts as not seen, so
  // layerMask has to include the player's layer.
  const auto hit = physics->linecast(transform().position() + dl::Vec3(0.0f, enemy::kEyeHeight, 0.0f),
                                     target->position(), static_cast<dl::LayerMask>(layerMask));
  return hit && hit->transform == target;
}

void AITerroist::checkAttackPlayer() {
  const dl::Vec3 player = playerPosition();
  // The distance test comes first, so the ray is cast only for a player in range.
  if (enemy::flatDistance(player, transform().position()) > attackRange || !CanSeeTarget()) return;
  if (std::abs(player.y - transform().position().y) < kEngageHeight) {
    state = State::ATTACK;
    timeGoHide = 0.0f;
  } else if (state != State::GOTOLASTPOSTARGET) {
    // The player is seen but too far above or below to engage. When already in this state it keeps
    // its current destination, since picking a new waypoint every frame would leave it wandering
    // on the spot.
    state = State::GOTOLASTPOSTARGET;
    targetRandom = randomWaypoint();
    if (agent) {
      agent->setDestination(targetRandom);
      agent->speed = runSpeed;
    }
  }
}

bool AITerroist::isMoving() {
  return stuckTest([this] { return randomWaypoint(); });
}

// Still for longer than kStuckSeconds: off on the agent to where `newTarget` says (asked only then,
// so a random pick draws from the stream only when it is used); false when it has just re-targeted.
template <typename NewTarget>
bool AITerroist::stuckTest(NewTarget newTarget) {
  const dl::Vec3 here = transform().position();
  // At speed 5 and 60 frames a second a step is about 0.083 m, well above the 0.04 limit. The
  // limit is per frame, so higher frame rates or lower speeds bring normal walking closer to it.
  if (enemy::flatDistance(here, lastPos) < kStuckStep) {
    timeCount += frameTime();
    if (timeCount > kStuckSeconds) {
      timeCount = 0.0f;
      // Being stuck overrides whatever state it was in. Everything the agent needs is set here,
      // because the caller may have been moving the body on its own feet with the agent stopped.
      targetRandom = newTarget();
      state = State::GOTOLASTPOSTARGET;
      setSphere(false);
      agentWalks(true);
      if (agent) {
        agent->resume();
        agent->speed = speed;
        agent->setDestination(targetRandom);
      }
      // lastPos is updated on both ways out, so the next call compares against this frame and not
      // an older one.
      lastPos = here;
      return false;
    }
  }
  lastPos = here;
  return true;
}

bool AITerroist::MoveTowards(const dl::Vec3& position) {
  dl::Transform& t = transform();
  enemy::faceFlat(t, position);
  // Steps follow the flattened facing, so height is left to groundFeet and gravity. The length
  // check keeps normalize from dividing by zero when forward points straight up or down.
  const dl::Vec3 ahead = enemy::flat(t.forward());
  if (glm::dot(ahead, ahead) > 1e-10f)
    t.setPosition(t.position() + glm::normalize(ahead) * speed * frameTime());
  // Stuck while closing in: the agent takes it to the player instead.
  return stuckTest([this] { return playerPosition(); });
}

void AITerroist::RotateTowards(const dl::Vec3& position) {
  // Almost on top of the target the horizontal direction is unreliable, and turning to it would
  // make the body jitter.
  if (enemy::flatDistance(position, transform().position()) < kTurnMinimum) return;
  enemy::faceFlat(transform(), position);
}

// ---- creation and enabling -------------------------------------------------------------------

void AITerroist::onCreate() {
  agent = getComponent<dl::NavAgent>();
  audioSource = getComponent<dl::AudioSource>();
  findWaypoints();
  dl::SceneObject* player = world().findWithTag(tags::kPlayer);
  player_ = player;
  target = player ? &player->transform() : nullptr;
  body_ = getComponent<dl::RigidBody>();
  capsule_ = getComponent<dl::CapsuleCollider>();
  marker_ = getComponent<dl::MinimapMarker>();
  setupClips();
  if (anim) anim->play(clips_.idleall, dl::PlayMode::StopSameLayer);
  lastPos = playerPosition();
  state = State::GOTOLASTPOSTARGET;
  if (muzzleFlash) muzzleFlash->setActive(false);
  mTransform = &transform();
  sphereCollider = getComponent<dl::SphereCollider>();
  aim_.reset(bone);
}

void AITerroist::setupClips() {
  clips_.idleall = AnimaStr(anim, "idleall");
  clips_.idle = AnimaStr(anim, "idle");
  clips_.walk = AnimaStr(anim, "walk");
  clips_.run = AnimaStr(anim, "run");
  clips_.shootStand = AnimaStr(anim, "shoot_ak47");
  clips_.shootRun = AnimaStr(anim, "shoot_ak48");
  idleClip_ = clips_.idle;
  runClip_ = clips_.run;
  // The names above are filled in even without an animation component, because idleClip_ and
  // runClip_ are read elsewhere.
  if (!anim) return;
  clips_.standLength = anim->clipLength(clips_.shootStand);
  for (const std::string* clip : {&clips_.run, &clips_.walk})
    if (dl::AnimationState* s = anim->state(*clip)) s->setSpeed(kClipSpeed);
  // This path limits the layered clips to the bone and what hangs below it, so the legs keep
  // running under a shot. If it is empty no mixing transform is added, and the clips act on the
  // whole body.
  const std::string upper = bone ? enemy::pathBelow(anim->transform(), bone->transform()) : std::string();
  for (const auto& [clip, layer] :
       {std::pair{&clips_.shootRun, kRunShotLayer}, std::pair{&clips_.idle, kUpperBodyLayer}}) {
    if (dl::AnimationState* s = anim->state(*clip)) {
      s->setLayer(layer);
      if (!upper.empty()) s->addMixingTransform(upper);
    }
  }
}

void AITerroist::onEnable() {
  // The pool's player may come later than the pool's copies.
  if (!player_) {
    dl::SceneObject* player = world().findWithTag(tags::kPlayer);
    player_ = player;
    target = player ? &player->transform() : nullptr;
  }
  findWaypoints();
  state = State::GOTOLASTPOSTARGET;
  targetRandom = randomWaypoint();
  // On purpose cumulative: a pooled terrorist grows stronger with every reuse.
  raiseHp(20);
  // From here on this restores what a death left behind: the agent is running again, drag and
  // gravity are back to live values, and the capsule and marker are on. A property newly changed
  // in fall() needs its counterpart here.
  agentWalks(true);
  if (agent) {
    agent->setEnabled(true);
    agent->setDestination(targetRandom);
    agent->resume();
    agent->speed = speed;
  }
  if (anim) {
    anim->play(clips_.walk, dl::PlayMode::StopSameLayer);
    anim->blend(clips_.idle);
  }
  if (body_) {
    body_->drag = kLiveDrag;
    body_->angularDrag = kLiveDrag;
    body_->useGravity = true;
  }
  if (capsule_) capsule_->setEnabled(true);
  setSphere(false);
  markerOn(true);
}

// ---- every frame -----------------------------------------------------------------------------

void AITerroist::onFrame() {
  // The states without a step leave the object as it is. DEAD and IDLE are thus left only from
  // outside this switch, for instance by onEnable.
  switch (state) {
    case State::GOTOLASTPOSTARGET:
      roamFrame();
      break;
    case State::ATTACK:
      attackFrame();
      break;
    case State::ATTACKSHOOT:
      attackShootFrame();
      break;
    case State::GOHIDE:
      hideFrame();
      break;
    case State::DEAD:
    case State::IDLE:
    case State::GOTOTARGET:
      break;
  }
}

void AITerroist::runAndIdle() {
  if (!anim) return;
  anim->crossFade(clips_.run);
  anim->blend(clips_.idle);
}

void AITerroist::roamFrame() {
  // A false result means the stuck test has just set a new destination, so the rest of the frame
  // is skipped.
  if (!isMoving()) return;
  checkAttackPlayer();
  // Also in the frame that started an attack.
  if (enemy::flatDistanceSquared(targetRandom, transform().position()) < kArrivedSquared) {
    targetRandom = randomWaypoint();
    if (agent) agent->setDestination(targetRandom);
    if (anim) {
      anim->crossFade(clips_.walk);
      anim->blend(clips_.idle);
    }
    if (agent) agent->speed = speed;
    setSphere(false);
  }
}

void AITerroist::groundFeet() {
  dl::PhysicsWorld* physics = world().service<dl::PhysicsWorld>();
  if (!physics) return;
  const auto hit = physics->raycast(transform().position() + dl::Vec3(0.0f, kGroundFrom, 0.0f), -dl::kUp,
                                    kGroundRay, static_cast<dl::LayerMask>(terrainMask));
  if (hit) transform().setPosition(hit->point);
}

void AITerroist::attackFrame() {
  // Sight is lost, so the agent takes over and runs to the last seen position. That position was
  // stored by an earlier frame of this state, which is why it is written only after this check.
  if (!CanSeeTarget()) {
    setSphere(false);
    agentWalks(true);
    if (agent) {
      agent->resume();
      agent->speed = speed;
    }
    runAndIdle();
    state = State::GOTOLASTPOSTARGET;
    targetRandom = lastVisiblePlayerPosition;
    if (agent) agent->setDestination(targetRandom);
    return;
  }
  if (agent && agent->enabled()) {
    // The agent is stopped before the body turns dynamic, so the two do not both steer it. The
    // sphere is on only for this kind of standing or walking.
    agent->stop();
    agentWalks(false);
    setSphere(true);
    groundFeet();
  }
  lastVisiblePlayerPosition = playerPosition();
  const float m = enemy::flatDistance(lastVisiblePlayerPosition, transform().position());
  runAndIdle();
  // With the default ranges, at 20 m it walks on and fires running shots, at 12 m it switches to
  // standing fire once it faces the player, and inside 8 m it only turns.
  if (m > dontComeCloserRange)
    MoveTowards(lastVisiblePlayerPosition);
  else
    RotateTowards(lastVisiblePlayerPosition);
  const float a = enemy::angleDegrees(enemy::flat(lastVisiblePlayerPosition - transform().position()),
                                      transform().forward());
  // One shot routine at a time: the flag blocks both a new shot and the change to standing fire
  // until the running shot's pause has ended.
  if (isAttacking) return;
  if (m < shootRange) {
    if (a < shootAngle) {
      state = State::ATTACKSHOOT;
      timeGoHide = 0.0f;
    }
  } else if (a < shootAngle) {
    startByName("ShootWhenRun");
  }
}

void AITerroist::attackShootFrame() {
  timeGoHide += frameTime();
  // The limit is checked before sight, so it breaks off after TIMEATTACK seconds even with the
  // player in plain view. checkAttackPlayer and attackFrame zero the timer on the way into a
  // fight.
  if (timeGoHide > TIMEATTACK) {
    timeGoHide = 0.0f;
    state = State::GOHIDE;
    TIMERANDOMHIDE = dl::Random::range(kHideLow, kHideHigh);
    agentWalks(true);
    if (agent) agent->resume();
    setSphere(false);
    if (agent) agent->speed = runSpeed;
    if (anim) anim->crossFade(clips_.run);
    targetRandom = randomWaypoint();
    lastVisiblePlayerPosition = transform().position();  // the spot to come back to
    if (agent) agent->setDestination(targetRandom);
    return;
  }
  if (CanSeeTarget()) {
    const dl::Vec3 player = playerPosition();
    const float a = enemy::angleDegrees(enemy::flat(player - transform().position()), transform().forward());
    // While a shot and its pause run it does not turn. The angle was measured before the turn
    // below, so a shot needs the facing to have been right already at the start of the frame.
    if (isAttacking) return;
    RotateTowards(player);
    if (a < shootAngle) startByName("Shoot");
    return;
  }
  // Brief losses of sight add up, since seeing the player again does not clear the timer. Past the
  // limit it runs to the player's present position, not to the last one seen.
  timeCount += frameTime();
  if (timeCount > kLostSightSeconds) {
    timeCount = 0.0f;
    state = State::GOTOLASTPOSTARGET;
    runAndIdle();
    targetRandom = playerPosition();
    agentWalks(true);
    if (agent) agent->resume();
    setSphere(false);
    if (agent) {
      agent->speed = runSpeed;
      agent->setDestination(targetRandom);
    }
  }
}

void AITerroist::hideFrame() {
  // If it gets stuck on the way, the stuck test turns the hiding into plain roaming to another
  // waypoint, and it does not head back to its old spot.
  if (!isMoving()) return;
  if (anim) anim->play(clips_.idle, dl::PlayMode::StopSameLayer);
  if (enemy::flatDistanceSquared(targetRandom, transform().position()) < kArrivedSquared) {
    state = State::GOTOLASTPOSTARGET;
    // attackShootFrame stored its own standing place here before it ran off, so this leads back to
    // where it fought.
    targetRandom = lastVisiblePlayerPosition;
    if (agent) agent->setDestination(targetRandom);
  }
}

// ---- after every frame: the upper body aims at the player --------------------------------------

void AITerroist::onAfterFrame() {
  // Outside a fight the bone is left to the animation clips.
  if (state != State::ATTACK && state != State::ATTACKSHOOT) return;
  if (player_ && target) aim_.aim(transform(), target->position(), bone);
}

// ---- shot routines ---------------------------------------------------------------------------

void AITerroist::fire() {
  const dl::Vec3 muzzle = muzzleFlash ? muzzleFlash->transform().position() : transform().position();
  // The direction goes from the muzzle, not from the body's centre, and is raised a little. It is
  // taken at the moment of firing, so the bullet does not follow a player who moves afterwards.
  enemy::fireBullet(muzzle, playerPosition() - muzzle + dl::Vec3(0.0f, enemy::kAimRaise, 0.0f), shotForce);
}

dl::Routine AITerroist::Shoot() {
  isAttacking = true;
  if (muzzleFlash) muzzleFlash->setActive(true);
  if (audioSource && !fireSound.empty()) audioSource->playOneShot(fireSound);
  if (anim) anim->play(clips_.shootStand, dl::PlayMode::StopAll);
  fire();
  co_await dl::waitSeconds(kFlashSeconds);
  if (muzzleFlash) muzzleFlash->setActive(false);
  // The next shot waits for flash, clip and pause together: with a 1 s clip and the default delay
  // that is 0.05 + 1 + 0.35 = 1.4 s.
  co_await dl::waitSeconds(clips_.standLength + delayShootTime);
  isAttacking = false;
}

dl::Routine AITerroist::ShootWhenRun() {
  isAttacking = true;
  if (audioSource && !fireSound.empty()) audioSource->playOneShot(fireSound);
  if (anim) anim->blend(clips_.shootRun, 1.0f, kRunShotFade);
  fire();
  // The clip's length does not count here: by default shots on the move are 0.35 + 0.3 = 0.65 s
  // apart.
  co_await dl::waitSeconds(delayShootTime + kRunShotPause);
  isAttacking = false;
}

// ---- messages --------------------------------------------------------------------------------

void AITerroist::stopAttack() {
  if (state == State::DEAD) return;  // a body on the ground stays there
  // IDLE has no step in onFrame, so it neither moves nor starts another shot, though it can still
  // be hurt.
  state = State::IDLE;
  if (agent && agent->enabled()) agent->stop();  // frozen where it stands
  if (anim) anim->play(idleClip_, dl::PlayMode::StopSameLayer);
}

void AITerroist::jump() {
  if (jumping) return;
  if (anim) anim->crossFade(runClip_);
  // Multiplying by the mass gives every body the same acceleration, whatever it weighs.
  if (body_) body_->addForce(dl::kUp * (kJumpPerKg * body_->mass));
  jumping = true;
}

void AITerroist::damage(int dam) {
  // Hits on a body already dead are dropped here, so one enemy is not counted as two kills.
  if (hhp <= 0) return;
  hhp -= dam;
  if (hhp > 0) return;  // a hit does not change the state
  fall("dead" + std::to_string(dl::Random::range(1, 3)), false);
  countKill();
}

void AITerroist::fall(const std::string& deathClip, bool sphereOff) {
  hhp = 0;
  if (audioSource) {
    // Whatever this source is still playing is cut off first, so the death sound is heard alone.
    audioSource->stop();
    if (!soundDie.empty()) audioSource->playOneShot(soundDie);
  }
  state = State::DEAD;
  if (agent && agent->enabled()) agent->stop();
  if (body_) {
    body_->drag = kDeadDrag;
    body_->angularDrag = kDeadDrag;
    // Gravity goes off along with the capsule below: without that collider the body could sink
    // through the ground. The high drag brings any remaining motion to rest.
    body_->useGravity = false;
  }
  // The terrorist passes false, so its sphere stays as it was until onEnable switches it off.
  if (sphereOff) setSphere(false);
  if (capsule_) capsule_->setEnabled(false);
  if (anim) anim->play(deathClip, dl::PlayMode::StopAll);
  markerOn(false);
}

void AITerroist::countKill() {
  Static::numKilledEnemy += 1;
  enemy::writeKillText(EndlessTally::totalEnemy);
  // The delay leaves the body lying for a while, although the kill already counts.
  invoke("disableObject", kClearAwaySeconds);
}

void AITerroist::disableObject() {
  // This only deactivates the object and does not destroy it, so the lines below can still use it.
  object().setActive(false);  // back to the pool
  if (EndlessTally::totalEnemy == Static::numKilledEnemy) {
    if (dl::SceneObject* spawner = world().find("SpawEnemy"))
      world().sendMessage(*spawner, levelUpMessage());
    else
      dl::log::error("disableObject: no scene object named 'SpawEnemy' to raise the level");
  }
  // This frees the slot only now, not at the moment of death, and the count does not go below
  // zero.
  if (EndlessTally::numEnemyActived > 0) EndlessTally::numEnemyActived -= 1;
}

}  // namespace game
