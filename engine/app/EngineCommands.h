#pragma once
// The engine's console commands, in groups: scenes, frames and waits, the device clock, object
// fields and texts, the debug log, preferences, and the host. registerEngineCommands adds every
// group but the host's (the application adds that once its host bridge exists).
#include <functional>
#include <optional>
#include <string>

namespace dl {

class Console;
class World;
class PrefStore;
class DeviceClock;
class HostBridge;

// Tells `pref get` the type and default of a key the store does not hold (the game's key
// catalogue); nullopt for unknown keys.
struct PrefKeyInfo {
  int type;  // PrefStore::Type
  std::string defaultText;
};
using PrefKeyLookup = std::function<std::optional<PrefKeyInfo>(const std::string& key)>;

void registerEngineCommands(Console& console, World& world, PrefStore& prefs, DeviceClock& clock);

// `scene`, `active_scene`.
void registerSceneCommands(Console& console, World& world);
// `frames`, `frame_count`, `wait`, `wait_real`, `timescale`.
void registerFrameCommands(Console& console, World& world);
// `clock`, `clock_advance`.
void registerClockCommands(Console& console, DeviceClock& clock);
// `get`, `set`, `text`, `find`: objects by path, inactive ones too.
void registerObjectCommands(Console& console, World& world);
// `log_has`.
void registerLogCommands(Console& console);
// `pref`.
void registerPrefCommands(Console& console, PrefStore& prefs);
void setPrefKeyLookup(PrefKeyLookup lookup);
// `host`.
void registerHostCommands(Console& console, HostBridge& bridge);

}  // namespace dl
