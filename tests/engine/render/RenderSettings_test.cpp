// A scene's look from its settings JSON, and the sky and fog formulas the shaders share.
#include "engine/render/RenderSettings.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace dl {
namespace {

// The tolerance is finer than one step of an 8-bit colour, about 0.004, so a hex digit that is off
// by one still fails.
void expectColor(const Vec3& got, const Vec3& want) {
  EXPECT_NEAR(got.r, want.r, 1e-3f);
  EXPECT_NEAR(got.g, want.g, 1e-3f);
  EXPECT_NEAR(got.b, want.b, 1e-3f);
}

TEST(RenderSettingsTest, ASceneSetsSkyFogAmbientAndPalette) {
  // Mixes hex and array colours, and includes a navigation key that has nothing to do with the
  // look and must not disturb it.
  const auto s = RenderSettings::fromSceneSettings(R"({
    "navAgentRadius": 0.5,
    "sky": {"zenith": "#336699", "horizon": [0.9, 0.8, 0.7], "ground": "#000000"},
    "fog": {"mode": "exp2", "density": 0.02},
    "ambient": {"sky": [0.5, 0.5, 0.5], "ground": [0.2, 0.2, 0.2], "intensity": 2},
    "palette": {"wall": "#ff0000", "roof": [0, 1, 0]}
  })",
                                                   "test");
  // 0x33, 0x66 and 0x99 over 255 are 0.2, 0.4 and 0.6.
  expectColor(s.zenith, Vec3(0x33, 0x66, 0x99) / 255.0f);
  expectColor(s.horizon, Vec3(0.9f, 0.8f, 0.7f));
  EXPECT_EQ(s.fogMode, FogMode::ExponentialSquared);
  EXPECT_FLOAT_EQ(s.fogDensity, 0.02f);
  expectColor(s.fogColor, s.horizon);  // fog takes the horizon colour unless given
  // Intensity is multiplied in while reading: 0.5 * 2 is 1.0.
  expectColor(s.ambientSky, Vec3(1.0f));
  expectColor(s.palette[PaletteSlot::Wall], Vec3(1, 0, 0));
  expectColor(s.palette[PaletteSlot::Roof], Vec3(0, 1, 0));
  // The scene names only two slots; the others keep the default palette.
  expectColor(s.palette[PaletteSlot::Ground], Palette::defaults()[PaletteSlot::Ground]);
}

TEST(RenderSettingsTest, BadValuesAreLoggedAndLeaveTheDefault) {
  // Each line is matched with its source name and the path to the setting, so an author can find
  // the bad value from the log alone.
  struct Case {
    const char* json;
    const char* line;
  };
  const Case cases[] = {
      {R"({"sky": {"zenith": "blue"}})",
       "arena: settings/sky/zenith: expected a colour \"#RRGGBB\" or [r, g, b], found \"blue\""},
      {R"({"fog": {"mode": "thick"}})",
       "arena: settings/fog/mode: expected \"none\", \"linear\", \"exp\" or \"exp2\", found \"thick\""},
      {R"({"fog": {"start": -4}})", "arena: settings/fog/start: expected a number of at least 0, found -4"},
      {R"({"palette": {"walls": "#ffffff"}})",
       "arena: settings/palette/walls: expected a palette slot name (wall, roof, ground, ...) as key, found "
       "\"walls\""},
      {R"({"palette": {"roof": [1, 2]}})",
       "arena: settings/palette/roof: expected a colour \"#RRGGBB\" or [r, g, b], found [1,2]"},
      {"[1, 2]", "arena: scene settings are not a JSON object; default look used"},
  };
  // Every case is compared with the same untouched settings, whichever value was bad, so a
  // rejected entry may not spill over into its neighbours either.
  const RenderSettings defaults;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    log::clearTail();
    const auto s = RenderSettings::fromSceneSettings(c.json, "arena");
    // On failure this prints the last logged line, which is usually the message that came out
    // differently.
    EXPECT_TRUE(log::contains(c.line)) << (log::tail(1).empty() ? "" : log::tail(1).back());
    expectColor(s.zenith, defaults.zenith);
    EXPECT_EQ(s.fogMode, defaults.fogMode);
    EXPECT_EQ(s.fogStart, defaults.fogStart);
    expectColor(s.palette[PaletteSlot::Roof], defaults.palette[PaletteSlot::Roof]);
  }
}

TEST(RenderSettingsTest, SkyRunsFromGroundThroughHorizonToZenith) {
  RenderSettings s;
  s.zenith = Vec3(0, 0, 1);
  s.horizon = Vec3(1, 1, 1);
  s.ground = Vec3(0, 1, 0);
  expectColor(s.skyColor(Vec3(0, 1, 0)), s.zenith);
  expectColor(s.skyColor(Vec3(1, 0, 0)), s.horizon);
  expectColor(s.skyColor(Vec3(0, -1, 0)), s.ground);
  // Halfway up, and not of unit length. Red is 1 at the horizon and 0 at the zenith, so anything
  // strictly between shows a blend.
  const Vec3 mid = s.skyColor(Vec3(1, 1, 0));
  EXPECT_LT(mid.r, 1.0f);
  EXPECT_GT(mid.r, 0.0f);
}

TEST(RenderSettingsTest, FogFactorByMode) {
  struct Case {
    FogMode mode;
    float distance;
    float expected;
  };
  RenderSettings s;
  s.fogStart = 10.0f;
  s.fogEnd = 30.0f;
  s.fogDensity = 0.1f;
  // The factor is the share of the surface's own colour that remains: 1 is clear, 0 is all fog.
  // Linear at 20 gives (30 - 20) / (30 - 10) = 0.5 and clamps outside 10 to 30. Exponential at 10
  // has exponent 0.1 * 10 = 1; squared at 20 has (0.1 * 20)^2 = 4.
  const Case cases[] = {
      {FogMode::None, 1000.0f, 1.0f},
      {FogMode::Linear, 5.0f, 1.0f},
      {FogMode::Linear, 20.0f, 0.5f},
      {FogMode::Linear, 50.0f, 0.0f},
      {FogMode::Exponential, 10.0f, std::exp(-1.0f)},
      {FogMode::ExponentialSquared, 20.0f, std::exp(-4.0f)},
  };
  for (const Case& c : cases) {
    // One settings object serves all cases; the start, end and density stay set while the mode
    // picks which of them count.
    s.fogMode = c.mode;
    EXPECT_NEAR(s.fogFactor(c.distance), c.expected, 1e-5f)
        << static_cast<int>(c.mode) << " at " << c.distance;
  }
}

}  // namespace
}  // namespace dl
