#pragma once
// The player's saved choice to show or hide the corner map ("ShowMinimap", 1 shown). It sits on
// the HUD's map object and applies the saved value when the match starts; the desktop key, the
// console and (later) the settings screen change it through Save or Toggle, which write the
// store, save it and apply the value to the live map at once.
#include "engine/core/Component.h"

namespace dl {
class Console;
class World;
}  // namespace dl

namespace game {

class MinimapSetting : public dl::Behaviour {
  DL_COMPONENT(MinimapSetting)
 public:
  // The saved value; the catalogue default (shown) without a store or a stored key.
  static bool Saved(dl::World& world);
  // Stores and saves the value, then shows or hides every live map that carries this setting.
  static void Save(dl::World& world, bool shown);
  // Flips the saved value; returns the new one.
  static bool Toggle(dl::World& world);

  // Shows or hides the map on this object as saved.
  void Apply();

 protected:
  void onStart() override;
};

// `minimap [on|off|toggle]`: prints the saved value, or saves and applies a new one.
void registerMinimapCommands(dl::Console& console, dl::World& world);

}  // namespace game
