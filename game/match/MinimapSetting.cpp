/*
 * Keeps the corner map's visibility in the preference store as 1 or 0 and carries it to the live
 * maps. Toggle and the console command both write through Save, so the stored value and the maps
 * change together. Apply works the other way, from the store to the map on its own object.
 */
#include "game/match/MinimapSetting.h"

#include <string>

#include "engine/console/Console.h"
#include "engine/console/ValueText.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Minimap.h"
#include "game/economy/PrefKeys.h"

namespace game {

DL_REGISTER_COMPONENT(MinimapSetting, dl::Behaviour) {}

namespace {

// Built on the first call and kept, so reading and writing share one key string.
const std::string& key() {
  static const std::string k(PrefKeys::kShowMinimap);
  return k;
}

}  // namespace

bool MinimapSetting::Saved(dl::World& world) {
  const dl::PrefStore* prefs = world.service<dl::PrefStore>();
  // Any stored number other than 0 counts as shown.
  return (prefs ? prefs->getInt(key(), PrefKeys::kShowMinimapDefault) : PrefKeys::kShowMinimapDefault) != 0;
}

void MinimapSetting::Save(dl::World& world, bool shown) {
  if (dl::PrefStore* prefs = world.service<dl::PrefStore>()) {
    prefs->setInt(key(), shown ? 1 : 0);
    prefs->save();
  }
  // Outside the store check, so the live maps change even when there is nowhere to save the
  // choice.
  for (MinimapSetting* s : world.findObjectsOfType<MinimapSetting>())
    if (dl::Minimap* map = s->getComponent<dl::Minimap>()) map->setShown(shown);
}

bool MinimapSetting::Toggle(dl::World& world) {
  const bool shown = !Saved(world);
  Save(world, shown);
  return shown;
}

void MinimapSetting::Apply() {
  if (dl::Minimap* map = getComponent<dl::Minimap>()) map->setShown(Saved(world()));
}

void MinimapSetting::onStart() {
  Apply();
}

void registerMinimapCommands(dl::Console& console, dl::World& world) {
  // The handler holds the world by reference, so the world must outlive the command.
  console.addCommand(
      "minimap", "[on|off|toggle]",
      "prints whether the corner map is shown (the saved \"ShowMinimap\"), or saves and applies "
      "a new value",
      [&world](dl::CommandCall& c) {
        if (c.argc() == 0) {
          c.print(MinimapSetting::Saved(world) ? "on" : "off");
          return dl::CommandResult::success();
        }
        if (c.argc() != 1) return c.usageError();
        // Handled before parseBool, since the new value depends on the saved one.
        if (c.arg(0) == "toggle") {
          MinimapSetting::Toggle(world);
          return dl::CommandResult::success();
        }
        const auto on = dl::parseBool(c.arg(0));
        if (!on)
          return dl::CommandResult::failure("minimap: expected on, off or toggle, got '" + c.arg(0) + "'");
        MinimapSetting::Save(world, *on);
        return dl::CommandResult::success();
      });
}

}  // namespace game
