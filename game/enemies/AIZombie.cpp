/*
 * Runs a melee enemy as a state machine, one handler a frame. Roaming walks the nav agent to
 * targetRandom; a charge switches the agent off and moves the transform directly; a strike keeps
 * following the player and starts Shoot whenever no gesture is running. Losing sight sends it back
 * to roaming, with the last seen position as its first destination, while getting stuck on foot
 * hands it to the chase state. targetRandom, lastPos and timeCount are shared by these handlers,
 * and isAttacking, set by the two routines, keeps gestures from overlapping.
 */
#include "game/enemies/AIZombie.h"

#include <fmt/format.h>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationState.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MinimapMarker.h"
#include "engine/ui/Text.h"
#include "game/base/LanguageManager.h"
#include "game/base/PoolKeys.h"
#include "game/base/Static.h"
#include "game/base/Tags.h"
#include "game/match/CNController.h"
#include "game/match/ObjectPooler.h"
#include "game/match/TextEffect.h"
#include "game/weapons/WeaponSupport.h"

namespace game {

DL_REGISTER_COMPONENT(AIZombie, AITerroist) {
  t.field("strikeDamage", &AIZombie::strikeDamage);
  t.field("strikeHeight", &AIZombie::strikeHeight);
  t.field("strikeReach", &AIZombie::strikeReach);
  t.field("walkSpeed", &AIZombie::walkSpeed);
  t.field("lostChargeSpeed", &AIZombie::lostChargeSpeed);
  t.field("lostStrikeSpeed", &AIZombie::lostStrikeSpeed);
  t.message("damage", &AIZombie::damage);
  // The routine names must match the strings that strikeFrame and chargeFrame pass to startByName.
  t.routine("Shoot", &AIZombie::Shoot);
  t.routine("ShootWhenRun", &AIZombie::ShootWhenRun);
}

namespace {

constexpr int kAttackLayer = 5;  // "attack1", "attack2", over the upper body
constexpr float kGestureWeight = 5.0f;
// Ground distance between two frames, not a speed: at 60 frames a second it equals 2.4 units a
// second.
constexpr float kStuckStep = 0.04f;
constexpr float kStuckSeconds = 2.0f;
// Compared with squared ground distance, so arrival means within about 1.41 units.
constexpr float kArrivedSquared = 2.0f;
constexpr float kTurnMinimum = 0.1f;
// Waypoints farther than this (squared) do not count as the nearest.
constexpr float kNearestLimitSquared = 200000.0f;
constexpr float kScoreTextSeconds = 2.2f;

const dl::MessageId& damageMessage() {
  static const dl::MessageId id("damage");
  return id;
}

}  // namespace

// ---- creation and enabling -------------------------------------------------------------------

void AIZombie::onCreate() {
  agent = getComponent<dl::NavAgent>();
  audioSource = getComponent<dl::AudioSource>();
  // Always the scene's, whatever the template says.
  nodeArrayPoints = world().find("WaypointPathfinder");
  dl::SceneObject* player = world().findWithTag(tags::kPlayer);
  player_ = player;
  target = player ? &player->transform() : nullptr;
  body_ = getComponent<dl::RigidBody>();
  capsule_ = getComponent<dl::CapsuleCollider>();
  marker_ = getComponent<dl::MinimapMarker>();
  if (anim) {
    // The path limits the attack clips to the bone's branch, so the legs can go on running. It is
    // empty without a bone or when the bone is not below the animation's root, and the clips are
    // then left unmixed.
    const std::string upper = bone ? enemy::pathBelow(anim->transform(), bone->transform()) : std::string();
    for (const std::string& clip : attacks_) {
      if (dl::AnimationState* s = anim->state(clip)) {
        s->setLayer(kAttackLayer);
        if (!upper.empty()) s->addMixingTransform(upper);
      }
    }
    anim->stop();
  }
  lastPos = playerPosition();
  state = State::GOTOLASTPOSTARGET;
  raiseHp(10);
  mTransform = &transform();
  sphereCollider = getComponent<dl::SphereCollider>();
}

void AIZombie::onEnable() {
  if (!player_) {
    dl::SceneObject* player = world().findWithTag(tags::kPlayer);
    player_ = player;
    target = player ? &player->transform() : nullptr;
  }
  if (!nodeArrayPoints) nodeArrayPoints = world().find("WaypointPathfinder");
  state = State::GOTOLASTPOSTARGET;
  targetRandom = randomWaypoint();
  raiseHp(20);  // cumulative over reuses, as the terrorist's
  agentWalks(true);
  if (agent) {
    // A charge may have left the agent stopped and disabled, so both are undone before it gets a
    // speed and, further down, a destination.
    agent->setEnabled(true);
    agent->resume();
    agent->speed = walkSpeed;
  }
  if (anim) anim->play(walk_, dl::PlayMode::StopSameLayer);
  if (agent) agent->setDestination(targetRandom);
  // Drag is left as it is: a reused zombie keeps what its death set.
  if (body_) body_->useGravity = true;
  setSphere(false);
  if (capsule_) capsule_->setEnabled(true);
  markerOn(true);
}

// ---- moving ----------------------------------------------------------------------------------

bool AIZombie::MoveTowards(const dl::Vec3& position) {
  dl::Transform& t = transform();
  enemy::faceFlat(t, position);
  const dl::Vec3 ahead = enemy::flat(t.forward());
  // Normalizing a vector of no length would put NaN into the position. Height was dropped above,
  // so the step stays level: speed 6 over a 0.02 s frame moves 0.12 units.
  if (glm::dot(ahead, ahead) > 1e-10f)
    t.setPosition(t.position() + glm::normalize(ahead) * speed * frameTime());
  if (anim) anim->crossFade(run_);
  bool gaveUp = false;
  const dl::Vec3 here = t.position();
  if (enemy::flatDistance(here, lastPos) < kStuckStep) {
    timeCount += frameTime();
    if (timeCount > kStuckSeconds) {
      timeCount = 0.0f;
      // Set before agentTo, which sends the agent to whatever targetRandom holds.
      targetRandom = playerPosition();
      state = State::GOTOTARGET;
      setSphere(false);
      agentTo(speed);
      // The state has already changed, so callers must end their frame on true; going on could
      // overwrite GOTOTARGET or start a strike.
      gaveUp = true;
    }
  }
  lastPos = here;
  return gaveUp;
}

// The turn is immediate and about the vertical only. Very close to the point the heading is kept,
// since tiny offsets would swing it about, but the run clip still fades in.
void AIZombie::RotateTowards(const dl::Vec3& position) {
  if (anim) anim->crossFade(run_);
  if (enemy::flatDistance(position, transform().position()) < kTurnMinimum) return;
  enemy::faceFlat(transform(), position);
}

// Undoes what chargeFrame did to the agent and sends it to the current targetRandom. A caller that
// changes targetRandom afterwards has to send the destination again.
void AIZombie::agentTo(float agentSpeed) {
  agentWalks(true);
  if (!agent) return;
  agent->setEnabled(true);
  agent->resume();
  agent->speed = agentSpeed;
  agent->setDestination(targetRandom);
}

// Scans the waypoints by full 3D distance, height included, and keeps the first of equals. With
// none inside the limit, about 447 units, it returns the zombie's own position, which chaseFrame
// takes as arrival on its next frame.
dl::Vec3 AIZombie::nearestWaypoint() const {
  const dl::Vec3 here = transform().position();
  dl::Vec3 best = here;
  float bestSquared = kNearestLimitSquared;
  if (!nodeArrayPoints) return best;
  for (const dl::Transform* node : nodeArrayPoints->transform().children()) {
    const dl::Vec3 d = node->position() - here;
    const float squared = glm::dot(d, d);
    if (squared < bestSquared) {
      bestSquared = squared;
      best = node->position();
    }
  }
  return best;
}

// ---- every frame -----------------------------------------------------------------------------

void AIZombie::onFrame() {
  // A state set inside a handler takes effect on the next frame, as the switch is read once.
  switch (state) {
    case State::GOTOLASTPOSTARGET:
      roamFrame();
      break;
    case State::GOTOTARGET:
      chaseFrame();
      break;
    case State::ATTACK:
      chargeFrame();
      break;
    case State::ATTACKSHOOT:
      strikeFrame();
      break;
    case State::GOHIDE:
    case State::DEAD:
    case State::IDLE:
      break;
  }
}

// Also finishes a lost pursuit: targetRandom is then the last seen position, and arriving there
// picks a waypoint and brings back the walking clip and speed.
void AIZombie::roamFrame() {
  checkAttackPlayer();
  if (enemy::flatDistanceSquared(targetRandom, transform().position()) < kArrivedSquared) {
    targetRandom = randomWaypoint();
    if (agent) agent->setDestination(targetRandom);
    if (anim) anim->crossFade(walk_);
    if (agent) agent->speed = walkSpeed;
    setSphere(false);
  }
}

// Follows the agent to the spot where the player stood when MoveTowards gave up. The spot is not
// updated and sight is not tested on the way.
void AIZombie::chaseFrame() {
  const dl::Vec3 here = transform().position();
  if (enemy::flatDistanceSquared(targetRandom, here) < kArrivedSquared) {
    state = State::GOTOLASTPOSTARGET;  // the next frame picks a waypoint
    return;
  }
  // Uses the same timer and previous position as MoveTowards, but answers with a new destination
  // instead of a change of state.
  if (enemy::flatDistance(here, lastPos) < kStuckStep) {
    timeCount += frameTime();
    if (timeCount > kStuckSeconds) {
      timeCount = 0.0f;
      // Arriving there ends the chase as arriving at the player's spot would.
      targetRandom = nearestWaypoint();
      if (agent) agent->setDestination(targetRandom);
    }
  }
  lastPos = here;
}

void AIZombie::chargeFrame() {
  if (!CanSeeTarget()) {
    agentTo(lostChargeSpeed);
    setSphere(false);
    if (anim) anim->crossFade(run_);
    state = State::GOTOLASTPOSTARGET;
    // agentTo has just sent the agent to the old targetRandom, so the new one is sent again below.
    targetRandom = lastVisiblePlayerPosition;
    if (agent) agent->setDestination(targetRandom);
    return;
  }
  setSphere(true);
  // Done once, on the first frame of a charge; an active agent would compete with MoveTowards for
  // the transform.
  if (agent && agent->enabled()) {
    agent->stop();
    agent->setEnabled(false);  // its own feet from here
  }
  agentWalks(false);
  // Refreshed on every frame with sight, so that losing it leaves a place to search.
  lastVisiblePlayerPosition = playerPosition();
  const float m = enemy::flatDistance(lastVisiblePlayerPosition, transform().position());
  if (m <= dontComeCloserRange)
    RotateTowards(lastVisiblePlayerPosition);
  else if (MoveTowards(lastVisiblePlayerPosition))
    return;
  // Measured after the turn, so it is normally close to 0; with the player on the very same spot
  // angleDegrees gives 90.
  const float a = enemy::angleDegrees(enemy::flat(lastVisiblePlayerPosition - transform().position()),
                                      transform().forward());
  // A running gesture also delays the change to ATTACKSHOOT until it ends.
  if (isAttacking) return;
  if (m < shootRange) {
    if (a < shootAngle) state = State::ATTACKSHOOT;
    return;
  }
  if (a < shootAngle) startByName("ShootWhenRun");
}

// Stays in this state even when the player backs out of shootRange: the zombie follows and keeps
// striking until it loses sight or gets stuck.
void AIZombie::strikeFrame() {
  timeGoHide += frameTime();  // counted, never tested: a zombie does not hide
  if (!CanSeeTarget()) {
    state = State::GOTOLASTPOSTARGET;
    if (anim) anim->crossFade(run_);
    targetRandom = lastVisiblePlayerPosition;
    setSphere(false);
    agentTo(lostStrikeSpeed);
    return;
  }
  lastVisiblePlayerPosition = playerPosition();
  const dl::Vec3 v = enemy::flat(lastVisiblePlayerPosition - transform().position());
  if (glm::length(v) > dontComeCloserRange && MoveTowards(lastVisiblePlayerPosition)) return;
  // Taken before RotateTowards, so at close range a turn counts from the next frame. With
  // shootAngle below 60, a player 60 degrees aside is faced now and struck at on the following
  // frame.
  const float a = enemy::angleDegrees(v, transform().forward());
  if (isAttacking) return;
  RotateTowards(lastVisiblePlayerPosition);
  if (a < shootAngle) {
    // Replaces the run clip that RotateTowards has just faded in.
    if (anim) anim->play(idle_, dl::PlayMode::StopSameLayer);
    startByName("Shoot");
  }
}

// ---- the strike and the charge gesture ---------------------------------------------------------

float AIZombie::gesture() {
  // The range includes both ends: 1 or 2, less one, gives index 0 or 1. Without an animation the
  // length is 0 and the routines' wait has nothing to last for.
  const std::string& clip = attacks_[static_cast<std::size_t>(dl::Random::range(1, 2) - 1)];
  if (!anim) return 0.0f;
  anim->blend(clip, kGestureWeight);
  return anim->clipLength(clip);
}

// The ray is cast as the gesture begins, not at its end, so stepping away during the swing does
// not avoid the damage. The wait then spaces the strikes by the clip's length.
dl::Routine AIZombie::Shoot() {
  isAttacking = true;
  if (audioSource && !fireSound.empty()) audioSource->playOneShot(fireSound);
  const float length = gesture();
  if (dl::PhysicsWorld* physics = world().service<dl::PhysicsWorld>()) {
    const dl::Transform& t = transform();
    const auto hit = physics->raycast(t.position() + dl::Vec3(0.0f, strikeHeight, 0.0f), t.forward(),
                                      strikeReach, static_cast<dl::LayerMask>(layerMask));
    if (hit) {
      placeFromPool(pool::kBlood, hit->point);
      if (player_)
        world().sendMessage(*player_, damageMessage(), strikeDamage, dl::SendOptions::DontRequireReceiver);
    }
  }
  co_await dl::waitSeconds(length);
  isAttacking = false;
}

// A gesture for show while running: no ray is cast and no damage sent. Unlike Shoot, it stays
// silent while the source is still playing.
dl::Routine AIZombie::ShootWhenRun() {
  isAttacking = true;
  if (audioSource && !audioSource->isPlaying() && !fireSound.empty()) audioSource->playOneShot(fireSound);
  if (anim) anim->crossFade(run_);
  const float length = gesture();
  co_await dl::waitSeconds(length);
  isAttacking = false;
}

// ---- death -----------------------------------------------------------------------------------

void AIZombie::damage(int dam) {
  // Further hits on a dead zombie are ignored, so a death scores once. From 30 health, a hit of 20
  // leaves 10 and returns below; the next leaves -10 and goes on to the fall.
  if (hhp <= 0) return;
  hhp -= dam;
  if (hhp > 0) return;
  fall(deaths_[static_cast<std::size_t>(dl::Random::range(1, 3) - 1)], true);
  // Added before the text is written, so the HUD shows the new total.
  Static::score += scoreAdward;
  const bool chinese = LanguageManager::mLanguage == Language::Chinese;
  if (CNController::textScore)
    CNController::textScore->text = fmt::format("{}{}", chinese ? "分数：" : "Score : ", Static::score);
  countKill();
  floatScore();
}

// Fills in the pooled effect while it is still waiting and activates it last, so it wakes with its
// position, duration and text in place.
void AIZombie::floatScore() {
  ObjectPooler* pool = ObjectPooler::SharedInstance;
  dl::SceneObject* o = pool ? pool->GetPooledObject(pool::kTextEffect) : nullptr;
  if (!o) return;  // the score counts without its floating text
  const bool chinese = LanguageManager::mLanguage == Language::Chinese;
  if (auto* effect = o->getComponent<TextEffect>()) {
    effect->pos3D = transform().position();
    effect->timeShowText = kScoreTextSeconds;
    dl::Text* label = effect->text ? effect->text : o->getComponent<dl::Text>();
    if (label) label->text = fmt::format("+{}{}", scoreAdward, chinese ? " 分数" : " point");
  }
  o->setActive(true);
}

}  // namespace game
