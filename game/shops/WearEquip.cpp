/*
 * Hides all the listed wears, then shows the one stored as in use. Init can also be sent as a
 * message to redo this after the choice changes.
 */
#include "game/shops/WearEquip.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefStore.h"
#include "game/economy/PrefKeys.h"

namespace game {

DL_REGISTER_COMPONENT(WearEquip, dl::Behaviour) {
  t.field("wears", &WearEquip::wears);
  t.message("Init", &WearEquip::Init);
}

namespace {
constexpr int kNoWear = -1;
constexpr int kLastShownWear = 3;  // wears 0 to 3 are shown on the figure
}  // namespace

void WearEquip::Init() {
  for (dl::SceneObject* o : wears)
    if (o) o->setActive(false);
  const dl::PrefStore* prefs = world().service<dl::PrefStore>();
  const int worn = prefs ? prefs->getInt(std::string(PrefKeys::kCurrentWearNum), kNoWear) : kNoWear;
  // Guards the index below: -1 means nothing is stored, and with two entries a stored 3 shows
  // nothing.
  if (worn < 0 || worn > kLastShownWear || worn >= static_cast<int>(wears.size())) return;
  if (wears[worn]) wears[worn]->setActive(true);
}

}  // namespace game
