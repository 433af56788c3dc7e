/*
 * Asks each weapon component for its static type, so that scene and template data can refer to
 * them by name. A component added to this list must have its header included above as well.
 */
#include "game/weapons/Types.h"

#include "game/weapons/Firearm.h"
#include "game/weapons/Grenade.h"
#include "game/weapons/Knife.h"
#include "game/weapons/MyBullet.h"
#include "game/weapons/Pistol.h"
#include "game/weapons/ShotGun.h"
#include "game/weapons/TwoGun.h"
#include "game/weapons/ViewModelPlacement.h"
#include "game/weapons/WeaponManager.h"
#include "game/weapons/WeaponPistolAndScar.h"

namespace game {

void registerWeaponTypes() {
  WeaponManager::staticType();
  Firearm::staticType();
  Pistol::staticType();
  WeaponPistolAndScar::staticType();
  TwoGun::staticType();
  ShotGun::staticType();
  MyBullet::staticType();
  Knife::staticType();
  Grenade::staticType();
  ViewModelPlacement::staticType();
}

}  // namespace game
