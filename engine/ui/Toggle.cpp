/*
 * Clicks and callers change the switch through setIsOn, which brings the group and the mark into
 * line before listeners run. joined_ remembers the group that holds this toggle, since the public
 * group field can change at any moment.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace dl {

DL_REGISTER_COMPONENT(Toggle, Selectable) {
  t.field("isOn", &Toggle::isOn);
  t.field("graphic", &Toggle::graphic);
  t.field("group", &Toggle::group);
}

void Toggle::setIsOn(bool on, bool notify) {
  if (isOn == on) return;
  isOn = on;
  // isOn is already set, and the others are switched off with false, which does not come back
  // here. Their listeners therefore hear before this toggle's own.
  if (on && group) group->turnedOn(*this, notify);
  showMark();
  if (notify) onValueChanged.invoke(on);
}

void Toggle::onPointerClick(const PointerEventData&) {
  if (!isActiveAndEnabled() || !isInteractable()) return;
  if (isOn && group && !group->allowSwitchOff) return;
  setIsOn(!isOn);
}

void Toggle::showMark() {
  if (graphic) graphic->setEnabled(isOn);
}

void Toggle::onEnable() {
  Selectable::onEnable();
  if (group) {
    group->add(*this);
    joined_ = group;
    if (isOn) group->turnedOn(*this, false);
  }
  showMark();
}

void Toggle::onDisable() {
  if (joined_) joined_->remove(*this);
  joined_ = nullptr;
  Selectable::onDisable();
}

void Toggle::onAfterFrame() {
  Selectable::onAfterFrame();
  if (group != joined_) {
    if (joined_) joined_->remove(*this);
    joined_ = group;
    if (group) group->add(*this);
  }
  showMark();  // isOn may have been written directly
}

}  // namespace dl
