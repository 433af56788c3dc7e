#pragma once
// What the four firearm scripts share: a magazine and a reserve backed by the gun's total in
// Static::bullet, the ammunition text, the camera kick's decay and the muzzle flash. Each
// script says how one press, a shot, a reload, the empty click and the draw go.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/LayerMask.h"

namespace dl {
class Animation;
class Light;
class MeshRenderer;
}  // namespace dl

namespace game {

class Firearm : public dl::Behaviour {
  DL_COMPONENT(Firearm)
 public:
  // Where shots leave: `flash` as the arms' rig holds it, before the arms are placed or stretched
  // for the screen.
  dl::Vec3 muzzlePosition(const dl::MeshRenderer* flash) const;
  dl::Animation* weaponAnim = nullptr;
  std::string soundDraw;
  std::string soundEmpty;
  std::string soundFire;
  std::string soundReload;
  // Layers the aiming ray can hit (bit per layer).
  int layerMask = static_cast<int>(dl::kDefaultRaycastLayers);
  dl::MeshRenderer* muzzleFlash = nullptr;
  dl::Light* muzzleLight = nullptr;
  int bulletsPerMag = 50;
  int indexBullet = 0;  // gun index into Static::bullet
  float fireRate = 0.1f;
  float shockValue = 1.2f;
  float reloadTime = 3.0f;
  float reloadAnimSpeed = 1.2f;
  float drawTime = 1.5f;
  // Half-width of the random aim offset on each axis of the view (the pistol and the launcher
  // scale it by a factor of their own).
  float spread = 0.02f;
  float aimRange = 100.0f;      // length of the aiming ray from the muzzle
  float shotForce = 6000.0f;    // push on the projectile for one physics step, per unit of direction
  float emptyClickTime = 0.2f;  // length of the empty click; presses during it click no more
  float kickDecay = 10.0f;      // degrees of camera kick worn off per second while drawn
  // Arms without a draw clip rise into place instead, from this far below (metres) over the draw.
  float drawDrop = 0.25f;
  int bulletsLeft = 0;  // magazine
  int numBullet = 0;    // reserve
  int m_LastFrameShot = -10;
  float nextFireTime = 0.0f;
  bool reloading = false;
  bool draw = false;
  bool playing = false;

  // The manager made this weapon current: fill an empty magazine from the total, show it, draw.
  void DrawWeapon();
  // One press of the trigger. The model press: an empty or reloading gun answers as empty; otherwise at most
  // one shot per fireRate. The pistol and the launcher press their own way.
  virtual void fireSemi();
  // A pickup already added `value` to the total; the drawn gun's reserve follows.
  void updateBullet(int value);

  // bulletsLeft + " | " + numBullet on the shared ammunition label, if there is one.
  void showAmmo() const;

  // True while a press would be thrown away because the gun is still being drawn. The pistol
  // fires during its draw, so it never is.
  virtual bool drawBlocksFire() const { return draw; }

 protected:
  virtual dl::Routine fireOneBullet() = 0;
  // The model reload: the clip at its speed, reloadTime, then the magazine from the reserve.
  virtual dl::Routine Reload();
  virtual dl::Routine OutOfAmmo() = 0;
  // The model draw: the draw clip and sound, no shots for drawTime.
  virtual dl::Routine DrawWeapon1();
  // Shows or hides the flash renderers and lights; `roll` turns the first flash.
  virtual void showFlash(bool on, bool roll);

  void onCreate() override;
  void onStart() override;
  void onFrame() override;
  void onAfterFrame() override;

  // A press with an empty magazine (or during a reload): nothing while bullets are left,
  // otherwise the empty click or a reload.
  void emptyPress();
  // The magazine from what is in reserve; the reserve loses a full magazine's worth.
  void refill();
  // One bullet spent from the magazine and from the gun's total.
  void spendBullet();
  // `local` turned into world space by `basis` (the camera, or this weapon without one).
  dl::Vec3 spreadDirection(float rx, float ry, const dl::Transform* basis) const;
  // A random offset in [-spread, spread] on one axis, times `factor`.
  float spreadOffset(float factor = 1.0f) const;
  // Towards what the ray from `origin` along `d` hits within aimRange, else `d`.
  dl::Vec3 aimDirection(const dl::Vec3& origin, const dl::Vec3& d) const;
  // The draw seen on screen for `seconds`: the arms' `clip` stretched to that length, so the
  // gun comes into aim as it gets ready, or without such a clip a rise of the weapon by drawDrop.
  void showDraw(const char* clip, float seconds);
  void crossFade(const char* clip);
  void playClip(const char* clip, bool stopAll);
  bool hasGunIndex() const;

 private:
  dl::Routine raise(float seconds);

  dl::Vec3 restPosition_{0.0f};
  int raiseId_ = 0;  // a newer draw's rise ends an older one
};

}  // namespace game
