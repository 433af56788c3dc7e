#pragma once
// Switches every on-screen control on and off as a whole (off on a desktop with a keyboard,
// on for touch screens). Switching off releases each control and deactivates its object;
// switching on brings back exactly those it deactivated, so a control the game hid stays
// hidden. A control created while they are off is switched off before it is drawn.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace dl {

class TouchControl;

class TouchControlManager : public FrameSystem {
 public:
  // Provides itself as the world's TouchControlManager service and joins the frame.
  explicit TouchControlManager(World& world);
  ~TouchControlManager() override;
  TouchControlManager(const TouchControlManager&) = delete;
  TouchControlManager& operator=(const TouchControlManager&) = delete;

  void setControlsEnabled(bool on);
  bool controlsEnabled() const { return enabled_; }
  std::vector<TouchControl*> controls() const;

  void add(TouchControl& control);
  void remove(TouchControl& control);

  void input(World&) override { settle(); }
  void lateFrame(World&) override { settle(); }
  void sceneLoaded(World&, Scene&) override { settle(); }

 private:
  struct Entry {
    Ref<TouchControl> control;
    bool switchedOff = false;  // we deactivated it
  };
  void switchOff(Entry& e);
  // Switches off controls that arrived while off.
  void settle();

  World& world_;
  std::vector<Entry> entries_;
  bool enabled_ = true;
  bool unsettled_ = false;
};

}  // namespace dl
