/*
 * Lets the player page through the mission maps and hands the choice on to the level screen.
 * currentIndex is the state the handlers share: onStart restores it, nextClick and prevClick move
 * it within the map range, and showCurrent redraws the name and picture from it. Both ways out
 * store it, so the same map comes up next time.
 */
#include "game/flow/SelectMapMission.h"

#include <algorithm>

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/base/Static.h"
#include "game/economy/PrefKeys.h"
#include "game/flow/SelectionSupport.h"
#include "game/host/AdShow.h"

namespace game {

DL_REGISTER_COMPONENT(SelectMapMission, dl::Behaviour) {
  t.field("currentIndex", &SelectMapMission::currentIndex);
  t.field("textMapName", &SelectMapMission::textMapName);
  t.message("nextClick", &SelectMapMission::nextClick);
  t.message("prevClick", &SelectMapMission::prevClick);
  t.message("playClick", &SelectMapMission::playClick);
  t.message("backClick", &SelectMapMission::backClick);
}

void SelectMapMission::onStart() {
  dl::World& w = world();
  // The clamp keeps every later array lookup in range whatever was stored; -1, for one, becomes 0.
  currentIndex =
      std::clamp(selection::StoredInt(w, std::string(PrefKeys::kCurrentIndexMissionMode), 0), 0, kMaps - 1);
  textMapName = selection::FindText(w, "Canvas/Group1/GroupText");
  groupImage = selection::FindTransform(w, "Canvas/Group1/GroupMap");
  showCurrent();
}

void SelectMapMission::showCurrent() {
  if (textMapName) textMapName->text = selection::MapName(arrName[currentIndex], arrNameCH[currentIndex]);
  selection::ShowOnly(groupImage, currentIndex);
}

void SelectMapMission::nextClick() {
  AdShow::AdLevelChoose();
  currentIndex = std::min(currentIndex + 1, kMaps - 1);
  showCurrent();
}

void SelectMapMission::prevClick() {
  AdShow::AdLevelChoose();
  currentIndex = std::max(currentIndex - 1, 0);
  showCurrent();
}

void SelectMapMission::playClick() {
  // This and sceneMissionName are set before the switch because SelectLevel looks up progress by
  // the first and loads the scene named by the second.
  Static::mapCurrent = currentIndex;
  selection::StoreInt(world(), std::string(PrefKeys::kCurrentIndexMissionMode), currentIndex);
  Static::sceneMissionName = arrNameScene[currentIndex];
  selection::SwitchTo(world(), "selectlevel");
}

// Going back remembers the map on show but leaves the mission statics as they were.
void SelectMapMission::backClick() {
  selection::StoreInt(world(), std::string(PrefKeys::kCurrentIndexMissionMode), currentIndex);
  selection::SwitchTo(world(), "selectweapon");
}

}  // namespace game
