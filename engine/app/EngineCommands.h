#pragma once
// The engine's console commands: scenes, frames and waits, clocks, fields, texts, prefs.
#include <functional>
#include <optional>
#include <string>

namespace dl {

class Console;
class World;
class PrefStore;
class DeviceClock;

// Tells `pref get` the type and default of a key the store does not hold (the game's key
// catalogue); nullopt for unknown keys.
struct PrefKeyInfo {
  int type;  // PrefStore::Type
  std::string defaultText;
};
using PrefKeyLookup = std::function<std::optional<PrefKeyInfo>(const std::string& key)>;

void registerEngineCommands(Console& console, World& world, PrefStore& prefs, DeviceClock& clock);
class HostBridge;
void registerHostCommands(Console& console, HostBridge& bridge);
void setPrefKeyLookup(PrefKeyLookup lookup);

// An object by path among the loaded scenes, active or not ("Canvas/CrossHair").
class SceneObject;
SceneObject* findAnyByPath(World& world, const std::string& path);

}  // namespace dl
