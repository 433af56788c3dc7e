#include "engine/app/EngineCommands.h"

namespace dl {

void registerEngineCommands(Console& console, World& world, PrefStore& prefs, DeviceClock& clock) {
  registerSceneCommands(console, world);
  registerFrameCommands(console, world);
  registerClockCommands(console, clock);
  registerObjectCommands(console, world);
  registerLogCommands(console);
  registerPrefCommands(console, prefs);
}

}  // namespace dl
