#pragma once
// Toggles of which at most one is on (exactly one unless allowSwitchOff).
#include <vector>

#include "engine/core/Component.h"

namespace dl {

class Toggle;

class ToggleGroup : public Behaviour {
  DL_COMPONENT(ToggleGroup)
 public:
  bool allowSwitchOff = false;

  Toggle* activeToggle() const;
  bool anyTogglesOn() const { return activeToggle() != nullptr; }
  void setAllTogglesOff(bool notify = true);
  const std::vector<Toggle*>& toggles() const { return toggles_; }

 protected:
  void onDestroy() override;

 private:
  friend class Toggle;
  void add(Toggle& t);
  void remove(Toggle& t);
  void turnedOn(Toggle& t, bool notify);
  std::vector<Toggle*> toggles_;
};

}  // namespace dl
