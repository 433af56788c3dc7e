#pragma once
// The player's body: walking, running, jumping, hit points, the HUD labels every other part of
// a match writes to, and the pickup operations.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace dl {
class AudioSource;
class Image;
class RectTransform;
class RigidBody;
class SceneObject;
class Text;
class Transform;
class Joystick;
}  // namespace dl

namespace game {

enum class ItemType : int;

class CNController : public dl::Behaviour {
  DL_COMPONENT(CNController)
 public:
  // The running match's player and its HUD labels; enemies, spawners and weapons write to
  // them without holding the player. Each reads null once what it names is destroyed.
  static inline dl::Ref<CNController> ins;
  static inline dl::Ref<dl::Text> textScore;
  static inline dl::Ref<dl::Text> textHP;
  static inline dl::Ref<dl::Text> textAmmo;
  static inline dl::Ref<dl::Text> textLevel;
  static inline dl::Ref<dl::Text> textEnemy;
  static inline dl::Ref<dl::RectTransform> rectHP;

  float movementSpeed = 5.0f;
  float inAirControl = 0.1f;
  float maxVelocityChange = 10.0f;
  bool grounded = true;
  bool limitDiagonalSpeed = true;
  dl::Transform* myTransform = nullptr;
  dl::SceneObject* playerWeapons = nullptr;
  std::vector<std::string> concrete;  // footstep clips; index 1 is the one played
  dl::Transform* transformCam = nullptr;
  dl::SceneObject* textToast = nullptr;
  std::string painSound;
  std::string die;
  dl::AudioSource* audioSource = nullptr;
  int HP = 800;
  int hp = 800;
  dl::RigidBody* rigidBody = nullptr;
  dl::Image* imgTarget = nullptr;
  bool isMoving = false;
  bool step = true;
  float audioStepLengthWalk = 1.0f;
  dl::Joystick* joystick = nullptr;

  void JumpAction();
  void RunAction();
  void damage(int dam);
  void PlayerDamage(int dam);
  // Where the next "damage" comes from (a shooter's muzzle, a blast): the hurt feedback points
  // there. Read and cleared by that damage; a damage with none given points nowhere.
  void damageFrom(const dl::Vec3& source);
  void resetHP();
  void incHP();
  void showToast(const std::string& str);

  void addPistol();
  void addAK47();
  void addM4A1RedDragon();
  void addM4A1DK();
  void add2Gun();
  void addShotGun();
  void addPumpkin();

  // The walking velocity for movement stick axes h and v: turned by the camera, flattened
  // without renormalising (a pitched view walks slower).
  dl::Vec3 walkVelocity(float h, float v) const;
  // The lost panel at the end of the death sequence, unless the match has already ended.
  void showLostPanel();

 protected:
  void onCreate() override;
  void onStart() override;
  void onPhysicsStep() override;
  void onContact(const dl::Contact& contact) override;
  void onDestroy() override;

 private:
  // Finds the HUD labels and writes level, score and HP; true when every label was found.
  bool findHud();
  void aimIndicator();
  void groundStep();
  void airStep();
  void crossFadeWeapons(const char* clip);
  void writeHp(const std::string& text);
  void scaleBar();
  void deathSequence();
  // The pickup row's bullets onto its gun's total, and onto the drawn gun's reserve.
  void addAmmo(ItemType type);
  void sendUpdateBullet(int amount);
  dl::Routine footstep();
  dl::Routine toastRoutine(std::string str);
  void showHurt();

  dl::Vec3 damageSource_{0.0f};
  bool hasDamageSource_ = false;
};

}  // namespace game
