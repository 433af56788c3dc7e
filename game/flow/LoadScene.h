#pragma once
// The transit scenes: they clear the match and menu panels off the panel canvas and cover the
// switch with the loading bar. "LoadScene" goes on to the stored level scene, "LoadHomeScene"
// to the menu.
#include <string>

#include "engine/core/Component.h"

namespace game {

class LoadScene : public dl::Behaviour {
  DL_COMPONENT(LoadScene)
 public:
  // Where to go when no level scene has been stored yet.
  std::string fallbackScene = "menu";

  // Time runs, the panel layer's match and menu panels close (in this order), and the bar shows.
  static void ClearPanels(dl::World& world);

 protected:
  void onStart() override;
};

class LoadHomeScene : public dl::Behaviour {
  DL_COMPONENT(LoadHomeScene)
 public:
  std::string homeScene = "menu";

 protected:
  void onStart() override;
};

}  // namespace game
