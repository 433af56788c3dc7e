/*
 * Drives a rifle soldier as a state machine: onFrame runs one step for the current state, and each
 * step may hand over to another state through startAttack, chasePlayer or goHome. A fight
 * alternates between standing bursts and an evasive walk, which share the shot timer, the phase
 * timer and the isAttacking flag. Running belongs to the nav agent, while the evasive walk moves
 * the transform itself, so the agent is stopped before a fight begins. Hits arrive as messages;
 * the one that empties hhp leads through die to a delayed report and the removal of the object.
 */
#include "game/enemies/AI.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationState.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Contact.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "game/base/MissionTally.h"
#include "game/base/Static.h"
#include "game/base/Tags.h"
#include "game/enemies/EnemySupport.h"

namespace game {

// onStart overwrites state, hhp and audioSource, so values given to those three fields do not
// last. Values for hp and rangeAttack do count, because onStart builds on them.
DL_REGISTER_COMPONENT(AI, dl::Behaviour) {
  t.field("layerMask", &AI::layerMask);
  t.field("state", &AI::state);
  t.field("bone", &AI::bone);
  t.field("anim", &AI::anim);
  t.field("speed", &AI::speed);
  t.field("runSpeed", &AI::runSpeed);
  t.field("rotationSpeed", &AI::rotationSpeed);
  t.field("muzzleFlash", &AI::muzzleFlash);
  t.field("audioSource", &AI::audioSource);
  t.field("fireSound", &AI::fireSound);
  t.field("soundDie", &AI::soundDie);
  t.field("levelShot", &AI::levelShot);
  t.field("hp", &AI::hp);
  t.field("rangeAttack", &AI::rangeAttack);
  t.field("hhp", &AI::hhp);
  t.field("shotForce", &AI::shotForce);
  t.message("damage", &AI::damage);
  t.message("stopAttack", &AI::stopAttack);
  t.message("resetHP", &AI::resetHP);
}

namespace {

constexpr float kClipSpeed = 1.8f;   // of the run and walk clips
constexpr int kUpperBodyLayer = 5;   // "idle"
constexpr int kSingleShotLayer = 6;  // "shoot_ak48"
constexpr int kBurst = 5;
constexpr float kNextBurstShot = 0.01f;  // seconds the burst timer waits between shots
constexpr float kFlashSeconds = 0.05f;
constexpr float kWalkShotSeconds = 1.0f;
constexpr float kSingleShotFade = 0.1f;
// Closer than this (squared, horizontal) a standing soldier breaks off into the walk, and within
// kKeepAway the walk turns straight away from the player.
constexpr float kCloseSquared = 124.0f;
constexpr float kKeepAway = 12.0f;
// Walk-angle limits between the walk direction and the upper body's aim (its up axis).
constexpr float kForwardWalk = 60.0f;
constexpr float kBackwardWalk = 160.0f;
constexpr float kHomeReached = 1.0f;   // idle: farther than this from home walks back
constexpr float kHomeArrived = 1.1f;   // going home: within this it stands again
constexpr float kChaseArrived = 0.5f;  // the chase ends this close to the remembered spot
constexpr float kWallAbove = 0.2f;     // contact points higher than this above the feet turn the walk
constexpr float kReportDelay = 6.0f;   // seconds from death to the spawner's report
constexpr float kDeadDrag = 5.0f;

const dl::MessageId& checkTotalKilledEnemy() {
  static const dl::MessageId id("checkTotalKilledEnemy");
  return id;
}

}  // namespace

std::string AI::AnimaStr(const dl::Animation* animation, const std::string& name) {
  return enemy::animaStr(animation, name);
}

// ---- first frame -----------------------------------------------------------------------------

void AI::onStart() {
  dl::SceneObject* player = world().findWithTag(tags::kPlayer);
  player_ = player;
  target = player ? &player->transform() : nullptr;
  agent = getComponent<dl::NavAgent>();
  setupClips();
  if (anim) anim->play(clips_.idleall, dl::PlayMode::StopSameLayer);
  mTransform = &transform();
  audioSource = getComponent<dl::AudioSource>();
  pos0 = mTransform->position();
  state = State::IDLE;
  if (agent) agent->stop();
  // Length of the first attack phase: a whole number of seconds from 2 to 6, so soldiers that
  // appear together do not break off together.
  timeWait = static_cast<float>(dl::Random::range(0, 4) + 2);
  sphereCollider = getComponent<dl::SphereCollider>();
  hhp = hp;
  // Each level adds 10 to the sight range: 30 at level 2 becomes 50. It adds to the field itself,
  // so running it twice would count the level twice.
  rangeAttack += 10.0f * static_cast<float>(Static::level);
  body_ = getComponent<dl::RigidBody>();
  capsule_ = getComponent<dl::CapsuleCollider>();
  aim_.reset(bone);
}

// The names are resolved even without an animation, since later calls pass them on. Speeds, layers
// and mixing need the states, and a missing state is skipped.
void AI::setupClips() {
  clips_.idleall = AnimaStr(anim, "idleall");
  clips_.idle = AnimaStr(anim, "idle");
  clips_.walk = AnimaStr(anim, "walk");
  clips_.run = AnimaStr(anim, "run");
  clips_.shootBurst = AnimaStr(anim, "shoot_ak47");
  clips_.shootSingle = AnimaStr(anim, "shoot_ak48");
  if (!anim) return;
  clips_.burstLength = anim->clipLength(clips_.shootBurst);
  walk_ = anim->state(clips_.walk);
  if (dl::AnimationState* run = anim->state(clips_.run)) run->setSpeed(kClipSpeed);
  if (walk_) walk_->setSpeed(kClipSpeed);
  if (!bone) return;
  const dl::Transform& root = anim->transform();
  // Mixing paths are relative to the object that carries the animation, not to the soldier's own
  // transform.
  const std::string upper = enemy::pathBelow(root, bone->transform());
  for (const auto& [clip, layer] :
       {std::pair{&clips_.shootSingle, kSingleShotLayer}, std::pair{&clips_.idle, kUpperBodyLayer}}) {
    if (dl::AnimationState* s = anim->state(*clip)) {
      s->setLayer(layer);
      // Limited to the upper body and set on their own layers, these two clips can play while the
      // walk keeps the legs moving.
      s->addMixingTransform(upper);
    }
  }
  // The walk moves the legs alone: the subtrees of the bone's parent's children 2 and 3.
  const dl::Transform* hips = bone->transform().parent();
  // Child 3 is the highest index used, so at least four children are needed. With fewer, the walk
  // stays unrestricted.
  if (walk_ && hips && hips->childCount() > 3) {
    walk_->addMixingTransform(enemy::pathBelow(root, *hips->child(2)));
    walk_->addMixingTransform(enemy::pathBelow(root, *hips->child(3)));
  }
}

// ---- shared steps ----------------------------------------------------------------------------

dl::Vec3 AI::playerPosition() const {
  // Without a player the soldier's own spot stands in. A chase begun then has a target at distance
  // 0, so chaseFrame sends the soldier home on its next step.
  return player_ && target ? target->position() : transform().position();
}

float AI::homeDistance() const {
  return glm::length(enemy::flat(pos0 - transform().position()));
}

// Common start of both runs. It resumes the agent that a fight or a stop at home had halted, so
// callers set the destination after this call.
void AI::runSetup(State next) {
  if (anim) {
    anim->crossFade(clips_.run);
    anim->blend(clips_.idle);
  }
  state = next;
  if (sphereCollider) sphereCollider->setEnabled(false);
  if (agent) {
    agent->resume();
    agent->speed = runSpeed;
  }
}

// Refills the burst but leaves time2 alone: attack time gathered before a chase still counts
// towards the next break-off.
void AI::startAttack() {
  if (agent) agent->stop();
  if (sphereCollider) sphereCollider->setEnabled(true);
  countShot = kBurst;
  state = State::ATTACK;
}

void AI::goHome() {
  runSetup(State::GOBACK);
  if (agent) agent->setDestination(pos0);
}

void AI::chasePlayer() {
  runSetup(State::GOTOLASTESTTARGET);
  // Taken once per chase. The run heads for this remembered spot and does not follow the player
  // while he is out of sight.
  lastPos = playerPosition();
  if (agent) agent->setDestination(lastPos);
}

// Seeing means that the line from the eyes to the player's position hits the player first. A wall
// in between fails the test, and so does a line that hits nothing, so layerMask has to include the
// player's layer.
bool AI::CanSeeTarget() const {
  if (!player_ || !target) return false;
  const dl::Vec3 own = transform().position();
  const dl::Vec3 player = target->position();
  const dl::Vec3 d = own - player;
  // The cheap range test comes before the line cast. It compares squares, 2500 for a range of 50,
  // and ignores height.
  if (d.x * d.x + d.z * d.z > rangeAttack * rangeAttack) return false;
  dl::PhysicsWorld* physics = world().service<dl::PhysicsWorld>();
  if (!physics) return false;
  const auto hit = physics->linecast(own + dl::Vec3(0.0f, enemy::kEyeHeight, 0.0f), player,
                                     static_cast<dl::LayerMask>(layerMask));
  return hit && hit->transform == target;
}

// ---- every frame -----------------------------------------------------------------------------

void AI::onFrame() {
  const float dt = static_cast<float>(world().time().deltaTime);
  // One step per frame: a state set by a step gets its own step in the next frame. DEAD and
  // NOACTION have none, so nothing here leads out of them.
  switch (state) {
    case State::IDLE:
      idleFrame();
      break;
    case State::GOBACK:
      goBackFrame();
      break;
    case State::GOTOLASTESTTARGET:
      chaseFrame();
      break;
    case State::ATTACK:
      attackFrame(dt);
      break;
    case State::MOVING:
      movingFrame(dt);
      break;
    case State::DEAD:
    case State::NOACTION:
      break;
  }
}

void AI::idleFrame() {
  if (CanSeeTarget()) {
    startAttack();
    return;
  }
  // An evasive walk ends in IDLE wherever it has led, so this check is what brings the soldier
  // back.
  if (homeDistance() > kHomeReached) goHome();
}

void AI::goBackFrame() {
  if (CanSeeTarget()) startAttack();
  // Tested after the sight test: a soldier that sees the player on arriving stands first.
  if (homeDistance() < kHomeArrived) {
    if (anim) anim->play(clips_.idleall, dl::PlayMode::StopSameLayer);
    state = State::IDLE;
    if (sphereCollider) sphereCollider->setEnabled(true);
    if (agent) agent->stop();
  }
}

void AI::chaseFrame() {
  // Sight comes before arrival, so a player found again at the remembered spot is attacked rather
  // than left.
  if (CanSeeTarget()) {
    startAttack();
    return;
  }
  if (glm::length(enemy::flat(lastPos - transform().position())) < kChaseArrived) goHome();
}

void AI::attackFrame(float dt) {
  const dl::Vec3 toPlayer = enemy::flat(playerPosition() - transform().position());
  transform().setRotation(dl::lookRotation(toPlayer));
  // The short timer only polls; isAttacking sets the real pace. A shot takes the flash time plus
  // the clip length, so with a 0.1 s clip the next one starts about 0.15 s later. countShot drops
  // as a shot ends, before another can start, so a burst stops at five.
  if (countShot > 0) {
    time += dt;
    if (time > kNextBurstShot) {
      time = 0.0f;
      if (!isAttacking) startRoutine(Shoot());
    }
  }
  time2 += dt;
  // The phase ends by time or by closeness; 124 squared metres is a distance of about 11.1 m.
  if (time2 > timeWait || glm::dot(toPlayer, toPlayer) < kCloseSquared) {
    time2 = 0.0f;
    // From here timeWait is the length of the walk, 3.5 to 7.5 s, no longer that of the attack.
    timeWait = dl::Random::range(0.0f, 4.0f) + 3.5f;
    if (anim) {
      anim->blend(clips_.walk);
      anim->blend(clips_.shootSingle);
    }
    state = State::MOVING;
    // A random heading in the ground plane: 0 degrees gives (0, 0, 1) and 90 degrees gives (1, 0,
    // 0).
    const float a = glm::radians(static_cast<float>(dl::Random::range(0, 359)));
    direction = glm::normalize(dl::Vec3(std::sin(a), 0.0f, std::cos(a)));
  }
  // After the row above, so losing sight also ends a walk that has just begun.
  if (!CanSeeTarget()) chasePlayer();
}

// There is no sight test in the walk: it runs its full time even when the player slips behind
// cover, and IDLE decides what follows.
void AI::movingFrame(float dt) {
  time += dt;
  if (time > kWalkShotSeconds) {
    time = 0.0f;
    if (!isAttacking) startRoutine(Shoot2());
  }
  dl::Transform& t = transform();
  const dl::Vec3 d = playerPosition() - t.position();
  const float m = glm::length(d);
  // Moves the transform directly, 0.1 m in a 0.02 s frame at speed 5.
  t.setPosition(t.position() + direction * dt * speed);
  // Compares the walk with where the upper body points. Without a bone the angle counts as 90,
  // which lies between both limits and leaves facing and clip speed as they are.
  const float g = bone ? enemy::angleDegrees(direction, bone->transform().up()) : 90.0f;
  // Below 60 degrees the legs walk forward and the body turns into the walk. Between 60 and 160
  // the last clip speed stays, so the clip does not flicker between forward and backward.
  if (g < kForwardWalk) {
    if (walk_) walk_->setSpeed(kClipSpeed);
    t.setRotation(dl::lookRotation(direction));
  }
  if (g > kBackwardWalk && walk_) walk_->setSpeed(-kClipSpeed);  // backs away, facing the player
  const dl::Vec3 away = enemy::flat(d);
  // Despite its name, away points at the player, hence the minus sign. The length test keeps a
  // player straight above or below from causing a division by zero in normalize. The new heading
  // takes effect in the next frame.
  if (m < kKeepAway && glm::dot(away, away) > 1e-8f) direction = -glm::normalize(away);
  time2 += dt;
  if (time2 > timeWait) {
    time2 = 0.0f;
    state = State::IDLE;
    // Length of the next attack phase, 3 to 5 s. In the next frame idleFrame either starts that
    // attack or sends the soldier home.
    timeWait = dl::Random::range(0.0f, 2.0f) + 3.0f;
    if (anim) anim->play(clips_.idleall, dl::PlayMode::StopSameLayer);
    if (player_ && target) t.lookAt(target->position());
  }
}

// ---- after every frame: the upper body aims at the player --------------------------------------

void AI::onAfterFrame() {
  // While running or standing idle, the upper body keeps the pose of its clips.
  if (state != State::MOVING && state != State::ATTACK) return;
  aimUpperBody();
}

void AI::aimUpperBody() {
  if (player_ && target) aim_.aim(transform(), target->position(), bone);
}

// ---- contacts: a wall or a body in the way turns the walk around ------------------------------

void AI::onContact(const dl::Contact& contact) {
  // Reversing on each report of one lasting touch would swing the walk to and fro, so contacts not
  // marked first are passed over.
  if (state != State::MOVING || !contact.first) return;
  const float feet = transform().position().y;
  for (int i = 0; i < contact.pointCount; ++i) {
    if (contact.points[static_cast<std::size_t>(i)].point.y > feet + kWallAbove) {
      direction = -direction;
      // One reversal per contact: a second high point would turn the direction back again.
      return;
    }
  }
}

// ---- messages --------------------------------------------------------------------------------

void AI::resetHP() {
  hhp = hp;
}

void AI::stopAttack() {
  if (state == State::DEAD) return;  // a body on the ground stays there
  // A hit does not wake a frozen soldier, since damage starts a chase from IDLE alone. It can
  // still be killed.
  state = State::NOACTION;
  if (agent) agent->stop();
  if (anim) anim->play(clips_.idleall, dl::PlayMode::StopSameLayer);
}

void AI::damage(int dam) {
  // Keeps a death from being counted twice: die leaves hhp at 0, so later hits end here.
  if (hhp <= 0) return;
  hhp -= dam;
  // A standing soldier that is hit runs to where the player is, seen or not.
  if (state == State::IDLE) chasePlayer();
  // A fatal hit on an idle soldier has already started a chase above, which is why die has to stop
  // the agent and the running clips itself.
  if (hhp > 0) return;
  die();
}

void AI::die() {
  hhp = 0;
  if (audioSource) {
    audioSource->stop();
    if (!soundDie.empty()) audioSource->playOneShot(soundDie);
  }
  state = State::DEAD;
  if (agent && agent->enabled()) agent->stop();
  if (body_) {
    body_->drag = kDeadDrag;
    body_->angularDrag = kDeadDrag;
    // Gravity goes together with the capsule: a body that still fell without it could sink through
    // the floor. The drag brakes what motion is left.
    body_->useGravity = false;
  }
  if (capsule_) capsule_->setEnabled(false);
  // Picks dead1, dead2 or dead3 and stops clips on the other layers too, so no aiming or shooting
  // pose stays on the body.
  if (anim) anim->play("dead" + std::to_string(dl::Random::range(1, 3)), dl::PlayMode::StopAll);
  Static::numKilledEnemy += 1;
  writeKillText();
  startRoutine(destroyTerror());
}

void AI::writeKillText() const {
  enemy::writeKillText(MissionTally::totalEnemy);
}

// ---- timed routines --------------------------------------------------------------------------

void AI::fire() {
  // Without a muzzle no bullet leaves, but the shot still plays its clip and counts in the burst.
  if (!muzzleFlash) return;
  const dl::Vec3 muzzle = muzzleFlash->transform().position();
  const dl::Quat aim = dl::lookRotation(playerPosition() - muzzle + dl::Vec3(0.0f, enemy::kAimRaise, 0.0f));
  // An offset across the aim per metre of flight. At 30 m a levelShot of 0.12 strays up to 3.6 m
  // up or down, the sideways part up to 0.6 m.
  const dl::Vec3 spread(dl::Random::range(-0.02f, 0.02f), dl::Random::range(-levelShot, levelShot), 1.0f);
  enemy::fireBullet(muzzle, aim * spread, shotForce);
}

dl::Routine AI::Shoot() {
  return shot(true);
}

dl::Routine AI::Shoot2() {
  return shot(false);
}

// The bullet leaves before the first wait, so a soldier killed during a shot fires nothing more;
// the rest hides the flash and releases isAttacking.
dl::Routine AI::shot(bool burst) {
  isAttacking = true;
  if (muzzleFlash) muzzleFlash->setActive(true);
  if (audioSource && !fireSound.empty()) audioSource->playOneShot(fireSound);
  if (anim) {
    if (burst)
      anim->play(clips_.shootBurst, dl::PlayMode::StopAll);
    else
      anim->blend(clips_.shootSingle, 1.0f, kSingleShotFade);  // the walk goes on below
  }
  fire();
  co_await dl::waitSeconds(kFlashSeconds);
  if (muzzleFlash) muzzleFlash->setActive(false);
  // Both wait out the burst clip.
  co_await dl::waitSeconds(clips_.burstLength);
  isAttacking = false;
  if (burst) countShot -= 1;
}

dl::Routine AI::destroyTerror() {
  co_await dl::waitSeconds(kReportDelay);
  // Looked up when the report is due, not at death. A missing spawner skips the report, and the
  // body is removed all the same.
  if (dl::SceneObject* spawner = world().find("SpawEnemyMission"))
    world().sendMessage(*spawner, checkTotalKilledEnemy(), {}, dl::SendOptions::DontRequireReceiver);
  world().destroy(object());
}

}  // namespace game
