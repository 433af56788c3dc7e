// The host facade outlives the application whose bridge it was given: a request after that
// bridge is gone is logged as unsent, never sent through freed memory; a request is logged once.
#include "game/host/ClientIdeSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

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

// An attack tap asks for the in-game ad every time: one request is one log line, not one from
// the facade and another from the host it went to.
TEST(ClientIdeSystemTest, ARequestWritesOneLogLine) {
  dl::World world;
  dl::HostBridge bridge(world);
  dl::ScriptedHost host;
  bridge.setTransport(&host);
  ClientIdeSystem::UseBridge(&bridge);
  dl::log::clearTail();
  ClientIdeSystem::Control("ADShowNative", "108");
  int lines = 0;
  for (const std::string& line : dl::log::tail(64))
    if (line.find("ADShowNative") != std::string::npos) ++lines;
  EXPECT_EQ(lines, 1);
  ASSERT_EQ(bridge.takeSent().size(), 1u);
  ClientIdeSystem::UseBridge(nullptr);
}

}  // namespace
}  // namespace game
