/*
 * Keeps a list of the toggles that joined and, when one turns on, switches the others off through
 * their own setIsOn, so their marks and listeners follow.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace dl {

DL_REGISTER_COMPONENT(ToggleGroup, Behaviour) {
  t.field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
}

Toggle* ToggleGroup::activeToggle() const {
  for (Toggle* t : toggles_)
    if (t->isOn) return t;
  return nullptr;
}

void ToggleGroup::setAllTogglesOff(bool notify) {
  // Switching off through here is allowed even when clicks may not.
  for (Toggle* t : std::vector<Toggle*>(toggles_)) t->setIsOn(false, notify);
}

void ToggleGroup::onDestroy() {
  for (Toggle* t : toggles_) {
    if (t->group == this) t->group = nullptr;
    // Keeps a toggle that outlives the group from calling remove() on it later.
    t->joined_ = nullptr;
  }
  toggles_.clear();
}

void ToggleGroup::add(Toggle& t) {
  if (std::find(toggles_.begin(), toggles_.end(), &t) == toggles_.end()) toggles_.push_back(&t);
}

void ToggleGroup::remove(Toggle& t) {
  toggles_.erase(std::remove(toggles_.begin(), toggles_.end(), &t), toggles_.end());
}

// Walks a copy, because a listener may enable or disable toggles and so change toggles_ during the
// loop.
void ToggleGroup::turnedOn(Toggle& on, bool notify) {
  for (Toggle* t : std::vector<Toggle*>(toggles_))
    if (t != &on) t->setIsOn(false, notify);
}

}  // namespace dl
