// A window run of the application: its host is the desktop host with the overlay, a video
// request puts the overlay up, and the host's quit ends the window loop.
#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/app/DesktopHost.h"
#include "engine/app/HostOverlay.h"
#include "engine/core/World.h"
#include "engine/platform/HostBridge.h"
#include "game/GameInstall.h"
#include "tests/support/TestSupport.h"

namespace dl {
namespace {

TEST(HostWindowRun, AWindowRunHasTheDesktopHostAndItsQuitEndsTheLoop) {
  test::TempDir data;
  Options o;
  o.width = 640;
  o.height = 360;
  o.dataDir = data.path().string();
  Application app(o);
  ASSERT_TRUE(app.ok());
  // The game's scenes hold the game's components, which reach its services through the install.
  game::install(app.world(), app.console());
  HostBridge* bridge = app.world().service<HostBridge>();
  ASSERT_NE(bridge, nullptr);
  ASSERT_NE(dynamic_cast<DesktopHost*>(bridge->transport()), nullptr) << "a window run answers for the host";
  ASSERT_NE(app.world().find(HostOverlay::kRootName), nullptr);

  bridge->send("TestADShowVideo", "Coins");
  EXPECT_NE(app.world().find("HostOverlay/Video"), nullptr) << "the video is up";
  app.step(1.0 / 60.0);
  bridge->send("ADShowQuit", "");
  // The loop runs the current frame and stops; without the quit it would run until closed.
  EXPECT_EQ(app.run(), 0);
}

}  // namespace
}  // namespace dl
