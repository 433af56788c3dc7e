// The host facade outlives the application whose bridge it was given: a request after that
// bridge is gone is logged as unsent, never sent through freed memory.
#include "game/host/ClientIdeSystem.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/HostBridge.h"

namespace game {
namespace {

TEST(ClientIdeSystemTest, ARequestAfterItsBridgeIsGoneIsNotSent) {
  dl::World world;
  auto bridge = std::make_unique<dl::HostBridge>(world);
  ClientIdeSystem::UseBridge(bridge.get());
  bridge.reset();
  dl::log::clearTail();
  ClientIdeSystem::Control("onReqOperate", 1);
  EXPECT_TRUE(dl::log::contains("host: no bridge; onReqOperate not sent"));
  ClientIdeSystem::UseBridge(nullptr);
}

}  // namespace
}  // namespace game
