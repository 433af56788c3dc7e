// The console's scene command with a build index: any run of digits past the build order is
// refused by name, however large, and nothing is loaded.
#include <gtest/gtest.h>

#include "engine/app/EngineCommands.h"
#include "engine/console/Console.h"
#include "engine/core/World.h"

namespace dl {
namespace {

TEST(SceneCommand, AnIndexPastTheBuildOrderIsRefusedByName) {
  World world;
  world.setBuildOrder({"privacy", "start"});
  Console console;
  registerSceneCommands(console, world);
  for (const char* index : {"2", "2147483647", "2147483648", "99999999999999999999999"}) {
    SCOPED_TRACE(index);
    const CommandResult r = console.execute(std::string("scene ") + index);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, std::string("no scene at build index ") + index);
    EXPECT_FALSE(world.sceneSwitchPending());
  }
}

}  // namespace
}  // namespace dl
