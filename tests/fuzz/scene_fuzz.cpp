// Scene and template data: any bytes give a built scene or one clear error, never a crash.
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/DataTypes.h"
#include "engine/data/Resources.h"
#include "game/GameTypes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool once = [] {
    dl::log::setConsoleEnabled(false);
    dl::registerDataTypes();
    game::registerGameTypes();
    return true;
  }();
  (void)once;
  dl::World world;
  dl::Resources res(world, "/nonexistent-assets");
  dl::Scene scene("fuzz", -1, dl::Scene::Kind::Regular);
  std::vector<dl::SceneObject*> roots;
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (!res.buildFromText(text, "fuzz.json", world.activeScene(), &roots)) {
    for (dl::SceneObject* r : roots) world.finishConstruction(*r);
    world.tick(0.02);
  }
  return 0;
}
