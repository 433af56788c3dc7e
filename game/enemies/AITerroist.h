#pragma once
// The endless mode's rifle terrorist, a pooled enemy. It roams from waypoint to waypoint on its
// agent; seeing the player within its attack range it closes in on its own feet, firing single
// shots from afar, then stands and fires aimed shots; after a spell of standing fire it runs to a
// random waypoint to hide and comes back to where it stood. Losing sight it runs to where it last
// saw the player; stuck for two seconds it picks a new destination. Five seconds after its death
// it returns itself to the pool, frees its slot in the spawner and, as the level's last kill,
// raises the level.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/physics/LayerMask.h"
#include "game/base/Layers.h"
#include "game/enemies/EnemySupport.h"

namespace dl {
class Animation;
class AudioSource;
class CapsuleCollider;
class MinimapMarker;
class NavAgent;
class RigidBody;
class SceneObject;
class SphereCollider;
class Transform;
}  // namespace dl

namespace game {

class AITerroist : public dl::Behaviour {
  DL_COMPONENT(AITerroist)
 public:
  enum class State {
    GOTOTARGET = 1,         // the zombie's chase on the agent
    ATTACK = 2,             // closing in while the player is seen, single shots from afar
    GOTOLASTPOSTARGET = 3,  // on the agent to targetRandom: roaming, or to where the player was
    GOHIDE = 4,             // running to a random waypoint to hide
    DEAD = 5,
    IDLE = 7,         // frozen after the player died
    ATTACKSHOOT = 8,  // standing and firing aimed shots
  };

  // The upper-body bone: aimed at the player after every frame while fighting, and the root of
  // the upper-body clip layers.
  dl::SceneObject* bone = nullptr;
  int layerMask = static_cast<int>(dl::kDefaultRaycastLayers);  // what the sight line may hit
  dl::Vec3 targetRandom{0.0f};
  // Parent whose children are the waypoints; the scene object "WaypointPathfinder" if unset.
  dl::SceneObject* nodeArrayPoints = nullptr;
  float shootRange = 15.0f;          // closer than this it stands and fires aimed shots
  float shootAngle = 4.0f;           // degrees: it fires only when facing the player this closely
  float dontComeCloserRange = 8.0f;  // inside this it only turns
  float attackRange = 30.0f;         // a roaming terrorist engages within this
  float delayShootTime = 0.35f;      // extra pause after each shot
  dl::Animation* anim = nullptr;
  float speed = 5.0f;     // own steps while closing in; the agent's while roaming
  float runSpeed = 6.0f;  // the agent's while hiding or running to the player
  float rotationSpeed = 1.0f;
  dl::Transform* target = nullptr;
  bool jumping = false;
  std::string fireSound;  // optional
  std::string soundDie;
  bool isAttacking = false;                // a shot routine runs
  float timeGoHide = 0.0f;                 // time in standing fire
  int hp = 200;                            // raised at every enabling
  int hhp = 0;                             // hit points left
  dl::SceneObject* muzzleFlash = nullptr;  // muzzle point and flash object
  dl::AudioSource* audioSource = nullptr;
  State state = State::GOTOLASTPOSTARGET;
  // Where the player was last seen, or while hiding the spot to come back to.
  dl::Vec3 lastVisiblePlayerPosition{0.0f};
  dl::NavAgent* agent = nullptr;
  float timeCount = 0.0f;  // the stuck and the lost-sight timer
  dl::Vec3 lastPos{0.0f};  // own position a frame ago, for the stuck test
  float TIMERANDOMHIDE = 2.0f;
  float TIMEATTACK = 6.0f;  // seconds of standing fire before it runs off to hide
  int scoreAdward = 50;     // the zombie awards it; the terrorist does not
  dl::Transform* mTransform = nullptr;
  dl::SphereCollider* sphereCollider = nullptr;  // on while it stands in an attack
  dl::RoutineHandle showHPCoroutine;
  // The push on an enemy bullet, for one physics step (1 kg flies at 120 m/s).
  float shotForce = 6000.0f;
  // What the ray that keeps its feet on the ground while it walks on its own may hit.
  int terrainMask = static_cast<int>(dl::layerBit(layers::kTerrain));

  virtual void damage(int dam);
  void stopAttack();
  void disableObject();
  void jump();

  bool CanSeeTarget() const;
  void checkAttackPlayer();
  // The stuck test: false when it has just picked a new waypoint.
  bool isMoving();
  virtual bool MoveTowards(const dl::Vec3& position);
  virtual void RotateTowards(const dl::Vec3& position);
  dl::Routine Shoot();
  dl::Routine ShootWhenRun();
  static std::string AnimaStr(const dl::Animation* animation, const std::string& name);

 protected:
  void onCreate() override;
  void onEnable() override;
  void onFrame() override;
  void onAfterFrame() override;

  // Shared with the zombie.
  dl::Vec3 playerPosition() const;
  dl::Vec3 randomWaypoint() const;
  float frameTime() const;
  void setSphere(bool on);
  // The body is kinematic while the agent walks it (a pose written by the physics would warp the
  // agent) and dynamic while it stands or walks on its own feet.
  void agentWalks(bool walking);
  void markerOn(bool on);
  void startByName(const char* routine);
  // The hit points a new enabling brings: `hp` grows by `perLevel` × level and is the new hhp.
  void raiseHp(int perLevel);
  // Death's common part: sound, state, agent, body, colliders, the death clip, the marker.
  void fall(const std::string& deathClip, bool sphereOff);
  // The kill counts at once; five seconds later the body clears itself away.
  void countKill();
  void findWaypoints();
  template <typename NewTarget>
  bool stuckTest(NewTarget newTarget);

  // What "stopAttack" and "jump" play, by each kind's own clip names.
  std::string idleClip_ = "idle", runClip_ = "run";
  dl::Ref<dl::SceneObject> player_;
  dl::RigidBody* body_ = nullptr;
  dl::CapsuleCollider* capsule_ = nullptr;
  dl::MinimapMarker* marker_ = nullptr;

 private:
  struct Clips {
    std::string idleall, idle, walk, run, shootStand, shootRun;
    float standLength = 0.0f;  // of the standing shot: every standing shot waits it out
  };

  void setupClips();
  void roamFrame();
  void attackFrame();
  void attackShootFrame();
  void hideFrame();
  void runAndIdle();
  void groundFeet();
  void fire();

  Clips clips_;
  enemy::UpperBodyAim aim_;
};

}  // namespace game
