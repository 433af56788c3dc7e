// The UI draw list: rectangles and their texture coordinates, textures, pictures and batching.
#include "engine/render/UiDrawList.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/render/RgbaImage.h"
#include "tests/support/TestSupport.h"

namespace dl {
namespace {

// Exercises the CPU side of UI drawing, with no renderer involved. Calls to addRect append quads
// in draw order, and batches later groups neighbouring quads that share a texture and a clip.
// Textures live in the same list as pixel arrays addressed by id, with a version that rises when
// they are marked dirty. Pictures are textures filled from the resources on first request, with
// kWhiteTexture standing in for one that cannot be found.
TEST(UiDrawListTest, ARectMapsTheTexturesTopLeftToTheScreensTopLeft) {
  UiDrawList ui;
  ui.addRect(Vec2(10, 20), Vec2(110, 70), Color(1, 0, 0, 0.5f), kWhiteTexture, Vec2(0.25f, 0.5f),
             Vec2(0.75f, 1.0f));
  ASSERT_EQ(ui.quads().size(), 1u);
  const UiDrawQuad& q = ui.quads()[0];
  // Corners: bottom-left, bottom-right, top-right, top-left.
  EXPECT_EQ(q.position[0], Vec2(10, 20));
  EXPECT_EQ(q.position[2], Vec2(110, 70));
  EXPECT_EQ(q.position[3], Vec2(10, 70));
  // Screen y grows upwards but texture v grows downwards, so uvMin belongs to the corner with the
  // smallest x and the largest y.
  EXPECT_EQ(q.uv[3], Vec2(0.25f, 0.5f)) << "top-left of the screen rect shows uvMin";
  EXPECT_EQ(q.uv[1], Vec2(0.75f, 1.0f));
  EXPECT_EQ(q.color, Color(1, 0, 0, 0.5f));
  EXPECT_EQ(q.clip, kNoClip);
}

TEST(UiDrawListTest, BatchesAreRunsOfOneTextureAndOneClip) {
  UiDrawList ui;
  const UiTextureId atlas = ui.createTexture(64, 64, TextureFormat::R8);
  const UiRect scroll{Vec2(0, 0), Vec2(100, 100)};
  auto rect = [&](UiTextureId tex, const UiRect& clip) {
    ui.addRect(Vec2(0), Vec2(10), Color(1), tex, Vec2(0), Vec2(1), clip);
  };
  rect(kWhiteTexture, kNoClip);
  rect(kWhiteTexture, kNoClip);
  rect(atlas, kNoClip);
  rect(atlas, scroll);
  rect(atlas, scroll);
  rect(kWhiteTexture, scroll);
  // Same texture and clip as the first two rects, yet it gets a batch of its own: only neighbours
  // merge, which keeps the draw order.
  rect(kWhiteTexture, kNoClip);
  std::vector<UiBatch> batches;
  ui.batches(batches);
  ASSERT_EQ(batches.size(), 5u);
  const int counts[] = {2, 1, 2, 1, 1};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(batches[static_cast<std::size_t>(i)].quadCount, counts[i]) << i;
  EXPECT_EQ(batches[2].texture, atlas);
  EXPECT_EQ(batches[2].clip, scroll);
  // The first two batches hold 2 + 1 quads, so the third starts at index 3.
  EXPECT_EQ(batches[2].firstQuad, 3);
}

TEST(UiDrawListTest, TexturesKeepSizeFormatAndADirtyVersion) {
  UiDrawList ui;
  EXPECT_EQ(ui.textureSize(kWhiteTexture), Vec2(1, 1));
  const UiTextureId font = ui.createTexture(16, 8, TextureFormat::R8);
  const UiTextureId icon = ui.createTexture(4, 4, TextureFormat::Rgba8);
  EXPECT_NE(font, icon);
  // R8 takes one byte per pixel and Rgba8 four, so the 16 by 8 font has 128 bytes and the 4 by 4
  // icon 64.
  EXPECT_EQ(ui.texturePixels(font).size(), 16u * 8u);
  EXPECT_EQ(ui.texturePixels(icon).size(), 4u * 4u * 4u);
  const unsigned v = ui.texture(font).version;
  ui.texturePixels(font)[5] = 200;
  // Writing through texturePixels is followed by markDirty, which raises the version.
  ui.markDirty(font);
  EXPECT_GT(ui.texture(font).version, v);
  ui.resizeTexture(font, 32, 32);
  EXPECT_EQ(ui.textureSize(font), Vec2(32, 32));
  // The pixels are fetched again after the resize, since a reference or index taken for the old 16
  // by 8 layout no longer fits.
  EXPECT_EQ(ui.texturePixels(font).size(), 32u * 32u);
  EXPECT_EQ(ui.texturePixels(font)[5], 0) << "resizing clears";
  ui.resizeTexture(kWhiteTexture, 8, 8);
  EXPECT_EQ(ui.textureSize(kWhiteTexture), Vec2(1, 1)) << "the white texture is fixed";
}

TEST(UiDrawListTest, PicturesLoadOnceByResourcePathAndMissingOnesAreWhite) {
  World world;
  test::TempDir assets;
  std::filesystem::create_directories(assets.path() / "resources" / "Pictures");
  RgbaImage pic;
  pic.width = 3;
  pic.height = 2;
  // Six RGBA pixels in two rows of three; the last has alpha 128, so the comparison below also
  // shows that partial alpha survives the PNG round trip.
  pic.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 9, 9, 255, 8, 8, 8, 255, 7, 7, 7, 128};
  ASSERT_TRUE(savePng(pic, (assets.path() / "resources" / "Pictures" / "Flag.png").string()));
  Resources resources(world, assets.path().string());
  UiDrawList ui;
  ui.setResources(&resources);
  // The key leaves out both the "resources" folder and the ".png" extension.
  const UiTextureId flag = ui.picture("Pictures/Flag");
  ASSERT_NE(flag, kWhiteTexture);
  EXPECT_EQ(ui.picture("Pictures/Flag"), flag);
  EXPECT_EQ(ui.textureSize(flag), Vec2(3, 2));
  EXPECT_EQ(ui.texture(flag).pixels, pic.rgba);
  EXPECT_EQ(ui.texture(flag).source, "Pictures/Flag");

  // Empties the log tail so that the count below sees only lines from these two lookups.
  log::clearTail();
  EXPECT_EQ(ui.picture("Pictures/Nope"), kWhiteTexture);
  EXPECT_EQ(ui.picture("Pictures/Nope"), kWhiteTexture);
  EXPECT_TRUE(log::contains("picture 'Pictures/Nope' not found in the resources"));
  int reports = 0;
  // Each matching line adds 1, as the bool converts to int. The second lookup must therefore
  // remember the failure, not just fail again.
  for (const std::string& line : log::tail(50)) reports += line.find("Pictures/Nope") != std::string::npos;
  EXPECT_EQ(reports, 1) << "reported once, not on every frame";
}

TEST(RgbaImageTest, AtReadsFromTheBottomLikeTheScreen) {
  RgbaImage p;
  p.width = 1;
  p.height = 2;
  p.rgba = {255, 0, 0, 255, 0, 0, 255, 255};  // top red, bottom blue
  // Rows are stored top first while y counts from the bottom, so y = 0 reads the second stored
  // pixel, the blue one.
  EXPECT_EQ(p.at(0, 0), Color(0, 0, 1, 1));
  EXPECT_EQ(p.at(0, 1), Color(1, 0, 0, 1));
  // Coordinates outside the image give all zeros, transparent black, instead of reading past the
  // array.
  EXPECT_EQ(p.at(5, 5), Color(0.0f));
}

}  // namespace
}  // namespace dl
