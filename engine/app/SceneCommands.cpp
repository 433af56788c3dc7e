#include <fmt/format.h>

#include <charconv>
#include <memory>
#include <system_error>

#include "engine/app/EngineCommands.h"
#include "engine/console/Console.h"
#include "engine/core/World.h"

namespace dl {
namespace {

CommandResult scene(World& world, CommandCall& c) {
  if (c.argc() != 1) return c.usageError();
  std::string name = c.arg(0);
  if (!c.argQuoted(0) && !name.empty() && name.find_first_not_of("0123456789") == std::string::npos) {
    // Any run of digits is an index; one too large for a number is past the build order too.
    std::size_t index = 0;
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), index);
    if (ec != std::errc() || end != name.data() + name.size() || index >= world.buildOrder().size())
      return CommandResult::failure(fmt::format("no scene at build index {}", name));
    name = world.buildOrder()[index];
  }
  const std::int64_t before = world.time().frameCount;
  world.loadScene(name);
  if (!world.sceneSwitchPending())
    return CommandResult::failure(fmt::format("scene '{}' cannot be loaded", name));
  // A scene's own start-up may ask for another load in the same frame and win; ask again
  // a few times, then stop waiting and let the script's checks speak.
  auto retries = std::make_shared<int>(0);
  return CommandResult::waitUntil([&world, name, before, retries] {
    if (world.time().frameCount <= before || world.sceneSwitchPending()) return false;
    if (world.activeSceneName() == name) return true;
    if (++*retries > 5) return true;
    world.loadScene(name);
    return false;
  });
}

CommandResult activeScene(World& world, CommandCall& c) {
  c.print(world.activeSceneName());
  return CommandResult::success();
}

}  // namespace

void registerSceneCommands(Console& console, World& world) {
  console.addCommand("scene", "scene NAME|INDEX",
                     "switch to a scene at the end of the frame; waits until it is loaded",
                     [&world](CommandCall& c) { return scene(world, c); });
  console.addCommand("active_scene", "active_scene", "print the active scene's name",
                     [&world](CommandCall& c) { return activeScene(world, c); });
}

}  // namespace dl
