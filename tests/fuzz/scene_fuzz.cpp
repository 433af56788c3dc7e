// Scene and template data: any bytes give a built scene or one clear error, never a crash.
// The game's own assets are behind it, so named templates are built and overridden for real.
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/DataTypes.h"
#include "engine/data/Resources.h"
#include "game/GameTypes.h"

namespace {

// One world for the run: templates are read once and stay cached as prototypes, as in the game.
struct Stage {
  dl::World world;
  dl::Resources res{world, DUSTLINE_ASSET_DIR};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Stage* stage = [] {
    dl::log::setConsoleEnabled(false);
    dl::registerDataTypes();
    game::registerGameTypes();
    return new Stage;  // lives to the end of the run
  }();
  dl::World& world = stage->world;
  std::vector<dl::SceneObject*> roots;
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (!stage->res.buildFromText(text, "fuzz.json", world.activeScene(), &roots)) {
    for (dl::SceneObject* r : roots) world.finishConstruction(*r);
    world.tick(0.02);
    for (dl::SceneObject* r : roots) world.destroy(*r);
    world.tick(0.02);
  }
  return 0;
}
