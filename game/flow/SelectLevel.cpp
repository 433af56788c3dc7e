/*
 * Sets up the level buttons for the map in Static::mapCurrent and starts the level picked. onStart
 * reads the map's stored progress into levelPass, numbers the buttons and gives each a listener
 * that ends in clickLevel. A playable level goes into Static::level before the switch to
 * Static::sceneMissionName, so the map and scene statics must be set before this component starts.
 */
#include "game/flow/SelectLevel.h"

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/base/Static.h"
#include "game/economy/PrefKeys.h"
#include "game/flow/SelectionSupport.h"

namespace game {

namespace {
constexpr int kNumberText = 0;
constexpr int kLockMark = 1;
}  // namespace

DL_REGISTER_COMPONENT(SelectLevel, dl::Behaviour) {
  t.field("levelPass", &SelectLevel::levelPass);
  t.message("clickLevel", &SelectLevel::clickLevel);
  t.message("clickBack", &SelectLevel::clickBack);
}

void SelectLevel::onStart() {
  dl::World& w = world();
  // With no progress stored the default of 1 leaves the first level open.
  levelPass = selection::StoredInt(w, PrefKeys::levelpassMap(Static::mapCurrent), 1);
  arrButton = selection::FindTransform(w, "Canvas/Image/Panel/GameObject");
  if (!arrButton) return;
  for (int i = 0; i < arrButton->childCount(); ++i) {
    dl::Transform* button = arrButton->child(i);
    const int level = i + 1;
    if (dl::Text* number = selection::TextOn(selection::ChildAt(button, kNumberText)))
      number->text = std::to_string(level);
    // With levelPass at 3, levels 1 to 3 show no lock mark and level 4 onward do.
    selection::SetActiveChild(button, kLockMark, levelPass < level);
    dl::SceneObject& o = button->object();
    dl::Button* tap = o.getComponent<dl::Button>();
    if (!tap) tap = &o.addComponent<dl::Button>();
    // Locked buttons answer too; clickLevel turns them away.
    dl::Ref<SelectLevel> self(this);
    tap->onClick.addListener([self, level] {
      if (SelectLevel* s = self.get()) s->clickLevel(level);
    });
  }
}

void SelectLevel::clickLevel(int level) {
  if (levelPass < level) return;
  Static::level = level;
  selection::SwitchTo(world(), Static::sceneMissionName);
}

void SelectLevel::clickBack() {
  selection::SwitchTo(world(), "selectmapmission");
}

}  // namespace game
