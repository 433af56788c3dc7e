// The drawing cvars without a window: they start from the preference store (so a settings screen
// and a restarted headless run read back what was chosen), and each write stores its key at once.
#include <gtest/gtest.h>

#include <string>

#include "engine/app/BenchCameraPath.h"
#include "engine/app/EngineCommands.h"
#include "engine/app/FrameTimes.h"
#include "engine/console/Console.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Renderer.h"
#include "tests/support/TestSupport.h"

namespace dl {
namespace {

// Bundles what the drawing commands need and registers them with no window, so that making a
// second Drawing on the same file acts as a restart. Values go from a console command through the
// cvar to the preference file, and a new Drawing reads them back into its cvars and renderer. The
// world must be declared before the renderer, and both before the camera path built on them.
struct Drawing {
  explicit Drawing(const std::string& file) : prefs(file) {
    registerRenderCommands(console, renderer, nullptr, prefs, times, path);
  }
  std::string get(const std::string& cvar) { return console.execute(cvar).output; }
  World world;
  PrefStore prefs;
  Renderer renderer{world};
  FrameTimes times{16};
  BenchCameraPath path{world, renderer};
  Console console;
};

TEST(RenderCommands, WithoutAWindowTheCvarsStartFromTheStoreAndWriteItBack) {
  log::setConsoleEnabled(false);
  test::TempDir dir;
  const std::string file = dir.file("prefs.db");
  {
    Drawing fresh(file);
    // Nothing is stored yet, so these are the defaults.
    EXPECT_EQ(fresh.get("vsync"), "vsync = 1\n");
    EXPECT_EQ(fresh.get("max_fps"), "max_fps = 0\n");
    ASSERT_TRUE(fresh.console.execute("r_scale 0.25").ok);
    ASSERT_TRUE(fresh.console.execute("r_scale_auto 1").ok);
    ASSERT_TRUE(fresh.console.execute("vsync 0").ok);
    ASSERT_TRUE(fresh.console.execute("max_fps 144").ok);
    // Opened while the first store is still alive, so the values must have been saved by the
    // commands themselves and not on closing.
    const PrefStore stored(file);
    EXPECT_FLOAT_EQ(stored.getFloat(kPrefRenderScale), 0.25f);
    EXPECT_EQ(stored.getInt(kPrefRenderScaleAuto, -1), 1);
    // The fallback of -1 keeps a missing key from passing as a stored 0.
    EXPECT_EQ(stored.getInt(kPrefVsync, -1), 0);
    EXPECT_EQ(stored.getInt(kPrefMaxFps, -1), 144);
  }
  Drawing again(file);
  EXPECT_EQ(again.get("r_scale"), "r_scale = 0.25\n");
  EXPECT_EQ(again.get("r_scale_auto"), "r_scale_auto = 1\n");
  EXPECT_EQ(again.get("vsync"), "vsync = 0\n");
  EXPECT_EQ(again.get("max_fps"), "max_fps = 144\n");
  // The renderer itself must have taken the stored scale, not just the cvar's text.
  EXPECT_FLOAT_EQ(again.renderer.renderScale(), 0.25f);
  EXPECT_TRUE(again.renderer.autoRenderScale());
}

TEST(RenderCommands, AStoredCapBelowNothingReadsAsNoCap) {
  log::setConsoleEnabled(false);
  test::TempDir dir;
  const std::string file = dir.file("prefs.db");
  {
    PrefStore prefs(file);
    // Written straight to the store, past any check the command makes; reading turns -5 into 0.
    prefs.setInt(kPrefMaxFps, -5);
    prefs.save();
  }
  Drawing d(file);
  EXPECT_EQ(d.get("max_fps"), "max_fps = 0\n");
}

}  // namespace
}  // namespace dl
