#pragma once
// Opening and closing panels by class name, for the libraries below the panel layer (the
// player's death, the spawners, loss volumes). The panel manager provides it as a world
// service; without one (a bare test world) a request does nothing, as a missing receiver would.
#include <string_view>

#include "engine/core/World.h"

namespace game {

class PanelRequests {
 public:
  virtual ~PanelRequests() = default;
  // Brings the live panel of that class to the front, or makes it from "UI/" + name; shows it.
  virtual void showPanel(std::string_view className) = 0;
  virtual void hidePanel(std::string_view className) = 0;
};

inline void requestShowPanel(dl::World& world, std::string_view className) {
  if (auto* panels = world.service<PanelRequests>()) panels->showPanel(className);
}
inline void requestHidePanel(dl::World& world, std::string_view className) {
  if (auto* panels = world.service<PanelRequests>()) panels->hidePanel(className);
}

}  // namespace game
