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
class Renderer;
class Window;
class FrameTimes;
class BenchCameraPath;

// Preference keys of the drawing settings.
inline constexpr const char* kPrefRenderScale = "RenderScale";          // float, 0.25..1, default 1
inline constexpr const char* kPrefRenderScaleAuto = "RenderScaleAuto";  // int 0 / 1, default 0
inline constexpr const char* kPrefVsync = "Vsync";                      // int 0 / 1, default 1
inline constexpr const char* kPrefMaxFps = "MaxFps";                    // int, 0 = no cap, default 0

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
// Cvars `r_scale`, `r_scale_auto`, `vsync`, `max_fps` (stored under the keys above, applied from
// the store at once), the debug cvar `r_reference`, and `frame_times`, `bench_path`. `window` may
// be null (headless).
void registerRenderCommands(Console& console, Renderer& renderer, Window* window, PrefStore& prefs,
                            FrameTimes& times, BenchCameraPath& path);
// `host`.
void registerHostCommands(Console& console, HostBridge& bridge);

}  // namespace dl
