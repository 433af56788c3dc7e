#pragma once
// The mission's rifle soldier. It stands at the spot it appeared at (its home), fires bursts at
// the player while it can see him, breaks off into a short evasive walk that keeps firing single
// shots, runs to where it last saw the player, and walks home when it has lost him. Its death
// counts into the kill counter, and six seconds later it reports to the mission spawner and
// leaves the scene.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/physics/LayerMask.h"
#include "game/enemies/EnemySupport.h"

namespace dl {
class Animation;
class AnimationState;
class AudioSource;
class CapsuleCollider;
class NavAgent;
class RigidBody;
class SceneObject;
class SphereCollider;
class Transform;
}  // namespace dl

namespace game {

class AI : public dl::Behaviour {
  DL_COMPONENT(AI)
 public:
  enum class State {
    MOVING = 0,             // evasive walk in a straight line, one shot a second at most
    GOTOLASTESTTARGET = 1,  // running to where the player was last seen
    ATTACK = 2,             // standing, facing the player, firing a burst
    GOBACK = 3,             // running home
    IDLE = 4,               // standing at or near home, watching
    DEAD = 5,
    NOACTION = 6,  // frozen after the player died
  };

  int layerMask = static_cast<int>(dl::kDefaultRaycastLayers);  // what the sight line may hit
  State state = State::IDLE;
  // The upper-body bone: aimed at the player after every frame while fighting, and the root of
  // the upper-body clip layers. Its parent's children 2 and 3 are the leg roots.
  dl::SceneObject* bone = nullptr;
  dl::Animation* anim = nullptr;
  float speed = 5.0f;     // of the evasive walk, metres per second
  float runSpeed = 6.0f;  // the agent's, while chasing or going home
  float rotationSpeed = 1.0f;
  // The muzzle: shots start at its position, and its object is the flash shown during a shot.
  dl::SceneObject* muzzleFlash = nullptr;
  dl::AudioSource* audioSource = nullptr;
  bool isAttacking = false;  // a shot routine runs
  dl::Transform* target = nullptr;
  dl::Transform* mTransform = nullptr;
  dl::SphereCollider* sphereCollider = nullptr;  // on while standing, off while running
  std::string fireSound;                         // optional
  std::string soundDie;
  dl::NavAgent* agent = nullptr;
  dl::Vec3 lastPos{0.0f};  // where the player stood when the chase began
  dl::Vec3 pos0{0.0f};     // home
  float time = 0.0f;       // shot timer
  float time2 = 0.0f;      // time into the current attack or walk phase
  float timeWait = 3.0f;   // length of the current attack or walk phase
  dl::Vec3 direction{0.0f};
  float levelShot = 0.12f;  // vertical spread of the shots
  int hp = 100;             // maximum; the spawner raises it by level
  float rangeAttack = 30.0f;
  int hhp = 0;  // hit points left
  int countShot = 5;
  dl::Vec3 lastPosision{0.0f};
  // The push on an enemy bullet, for one physics step (the bullet template's mass decides the
  // speed: 1 kg flies at 120 m/s).
  float shotForce = 6000.0f;

  void damage(int dam);
  void stopAttack();
  void resetHP();
  bool CanSeeTarget() const;
  // The name of the last clip whose name contains `name` in any letter case, else `name`.
  static std::string AnimaStr(const dl::Animation* animation, const std::string& name);

  dl::Routine Shoot();
  dl::Routine Shoot2();
  dl::Routine destroyTerror();

 protected:
  void onStart() override;
  void onFrame() override;
  void onAfterFrame() override;
  void onContact(const dl::Contact& contact) override;

 private:
  // The clips by the names AnimaStr finds, looked up once on the first frame.
  struct Clips {
    std::string idleall, idle, walk, run, shootBurst, shootSingle;
    float burstLength = 0.0f;  // of the burst shot clip: every shot routine waits it out
  };

  void setupClips();
  void runSetup(State next);
  void startAttack();
  void goHome();
  void chasePlayer();
  void idleFrame();
  void goBackFrame();
  void chaseFrame();
  void attackFrame(float dt);
  void movingFrame(float dt);
  void aimUpperBody();
  void die();
  void writeKillText() const;
  void fire();
  // One shot: the burst's (its clip stops every other) or the walk's (its clip blends in).
  dl::Routine shot(bool burst);
  dl::Vec3 playerPosition() const;
  float homeDistance() const;

  Clips clips_;
  dl::Ref<dl::SceneObject> player_;
  dl::RigidBody* body_ = nullptr;
  dl::CapsuleCollider* capsule_ = nullptr;
  dl::AnimationState* walk_ = nullptr;  // its speed flips with the walking direction
  enemy::UpperBodyAim aim_;
};

}  // namespace game
