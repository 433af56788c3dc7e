#pragma once
// An on/off switch: a click flips it. Its graphic (a check mark) is shown only while on. In a
// toggle group, turning one on turns the others off, and unless the group allows it, the one
// that is on cannot be clicked off.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace dl {

class Graphic;
class ToggleGroup;

class Toggle : public Selectable {
  DL_COMPONENT(Toggle)
 public:
  bool isOn = false;
  Graphic* graphic = nullptr;
  ToggleGroup* group = nullptr;
  UiEvent<bool> onValueChanged;

  // Listeners hear of a change only when `notify` is set.
  void setIsOn(bool on, bool notify = true);

  void onPointerClick(const PointerEventData&) override;

 protected:
  void onEnable() override;
  void onDisable() override;
  void onAfterFrame() override;

 private:
  friend class ToggleGroup;
  void showMark();
  ToggleGroup* joined_ = nullptr;
};

}  // namespace dl
