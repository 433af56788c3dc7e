/*
 * Resets the match values that outlive scenes.
 */
#include "game/base/Static.h"

namespace game {

void Static::resetParam() {
  score = 0;
  bullet = kInitialBullets;
  numGrenade = kInitialGrenades;
  level = 1;
}

// Covers every field of Static; the literals repeat the initializers in its header, so change both
// together.
void Static::restoreStartValues() {
  isMissionMode = true;
  score = 0;
  sensitivity = 0.5f;
  numGrenade = kInitialGrenades;
  hasGun = {true, true, true, true, true, true};
  bullet = kInitialBullets;
  level = 1;
  mapCurrent = 1;
  sceneMissionName = "scene01a";
  sceneName = "scene1";
  numKilledEnemy = 0;
  autoFire = true;
}

}  // namespace game
