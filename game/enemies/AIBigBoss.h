#pragma once
// The endless mode's boss. It stands idle or wanders between patrol points on its agent; once it
// sees the player it laughs and charges on its own feet, slams the ground with a jump that hurts
// the player close by, and throws volleys of pumpkins at a player who keeps away or hides. It
// can only be hurt while it charges. A health bar floats above it on the HUD; its death pays
// score and coins, leaves a body for a while and tells the endless spawner.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/physics/LayerMask.h"

namespace dl {
class Animation;
class AudioSource;
class Camera;
class MinimapMarker;
class NavAgent;
class RigidBody;
class SceneObject;
class SphereCollider;
class Transform;
}  // namespace dl

namespace game {

class AIBigBoss : public dl::Behaviour {
  DL_COMPONENT(AIBigBoss)
 public:
  enum class STATEBOSS {
    IDLE = 0,
    WALK = 1,    // to a patrol point on the agent
    ATTACK = 2,  // charging on its own feet; the only state in which it can be hurt
    NOACTION = 3,
    GOTOLASTPOSTARGET = 4,  // running on the agent to a point, not looking out on the way
  };

  int hp = 200;           // base hit points; each activation adds hpPerLevel a level
  int hpp = 0;            // hit points left
  std::string explosion;  // template path; kept for data, the slam takes its blast from the pool
  dl::Animation* anim = nullptr;
  dl::NavAgent* agent = nullptr;
  dl::Transform* mTransform = nullptr;
  std::string deadBody;             // template of the body left where it died
  dl::Transform* target = nullptr;  // the player's
  dl::RigidBody* rig = nullptr;
  std::vector<dl::SceneObject*> patrolPos;
  std::string healthBar;  // template of the HUD bar; its first child is the fill
  dl::Ref<dl::SceneObject> hBar;
  int layerMask = static_cast<int>(dl::kDefaultRaycastLayers);  // what the sight line may hit
  // The eye point: the sight line and thrown pumpkins start here. Own child 1 on creation.
  dl::SceneObject* lookPos = nullptr;
  dl::Vec3 lastPos{0.0f};
  dl::SphereCollider* sphereCollider = nullptr;  // on while it charges
  STATEBOSS state = STATEBOSS::IDLE;
  float distance = 0.0f;   // horizontal, to the player, as of this frame
  bool attacking = false;  // a ground slam runs
  dl::Vec3 targetRandom{0.0f};
  float time = 0.0f;  // idle, lost-sight and throw timer
  // Upper-body bone: the "attack" clip moves it and what hangs below it alone.
  dl::SceneObject* bone = nullptr;
  float timeCount = 0.0f;  // stuck timer
  std::string hahaSound;   // the laugh when it spots the player from idle
  dl::AudioSource* audioSource = nullptr;

  // Tuning (metres, seconds, newtons per kilogram).
  int hpPerLevel = 200;
  float idleSightRange = 30.0f;
  float walkSightRange = 25.0f;
  float idleSeconds = 5.0f;
  float walkSpeed = 4.0f;       // the agent's, to a patrol point
  float chargeSpeed = 3.0f;     // own steps while charging
  float stuckDistance = 0.04f;  // less than this in a frame counts as standing still
  float stuckSeconds = 2.0f;
  float arriveDistance = 1.0f;
  float slamRange = 3.8f;
  float keepDistance = 2.5f;  // it stops charging this close
  float lostSightSeconds = 2.0f;
  float farThrowSeconds = 5.0f;
  float farThrowRange = 10.0f;
  float jumpForce = 500.0f;  // times the body's mass, for one physics step
  float slamDelay = 1.6f;
  float slamRecover = 0.6f;
  float slamRadius = 5.0f;
  int slamDamage = 120;
  float throwWindup = 0.5f;
  float pumpkinForce = 320.0f;
  float pumpkinLift = 150.0f;
  int hitScore = 5;
  int killScore = 200;
  int coinsPerLevel = 60;
  int coinsBase = 300;
  float barRaise = 8.0f;  // the bar follows this point above its feet
  float barMaxDepth = 40.0f;
  float barSizeAt = 10.0f;  // full size at this depth
  float hitTextSeconds = 1.2f;
  float killTextSeconds = 3.6f;
  float rewardTextSeconds = 5.6f;
  float rewardTextBelow = 1.0f;
  dl::Color rewardTextColor{1.0f, 0.92f, 0.016f, 1.0f};  // yellow
  float deadBodySeconds = 8.0f;
  float reportDelay = 3.8f;  // handed to the spawner's kill check

  void damage(int dam);
  bool CanSeeTarget() const;
  void MoveTowards(const dl::Vec3& position);
  void gotoRandomOrIdle();
  dl::Routine attackJumpGround();
  dl::Routine throwPumpkin();

  // The hit points of this activation: hp + hpPerLevel x level.
  int fullHp() const;
  // The coins its death pays on the current level.
  int bounty() const;

 protected:
  void onCreate() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  void onStart() override;
  void onFrame() override;

 private:
  void findPlayer();
  void createBar();
  void setupAttackClip();
  // The agent walks the body (kinematic) or the body is its own (dynamic, for the charge and
  // the jump).
  void agentDrives(bool on);
  void enterAttack();
  void idleFrame(float dt);
  void walkFrame(float dt);
  void attackFrame(float dt);
  void goToPointFrame(float dt);
  // Moved less than stuckDistance since the last frame adds dt to timeCount; true (and
  // timeCount cleared) once it has stood longer than stuckSeconds.
  bool stuckFor(float dt);
  void placeBar();
  void die();
  void writeScore() const;
  void showText(const dl::Vec3& at, const std::string& str, float seconds, const dl::Color* colour) const;
  // A random patrol point's position; its own position when it has none.
  dl::Vec3 randomPatrolPoint() const;
  bool hasPatrolPoint() const;
  dl::Vec3 playerPosition() const;
  float flatDistanceTo(const dl::Vec3& p) const;

  dl::Ref<dl::SceneObject> player_;
  dl::MinimapMarker* marker_ = nullptr;
  dl::Ref<dl::Camera> camera_;
  int activationHp_ = 1;  // fullHp() when it was enabled: the bar's full width
};

}  // namespace game
