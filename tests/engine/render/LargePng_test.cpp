// The uncompressed PNG writer that takes frames too large for the in-memory coder: what it
// writes reads back pixel for pixel, across many stored blocks and at any row length.
#include <gtest/gtest.h>

#include "engine/render/RgbaImage.h"
#include "tests/support/TestSupport.h"

namespace dl {
namespace {

TEST(LargePng, StoredBlocksReadBackPixelForPixel) {
  test::TempDir dir;
  struct Size {
    int w, h;
  };
  // One row; a row longer than one stored block; many blocks with rows crossing their ends.
  for (const Size s : {Size{1, 1}, Size{20000, 2}, Size{300, 200}}) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    RgbaImage p;
    p.width = s.w;
    p.height = s.h;
    p.rgba.resize(static_cast<std::size_t>(s.w) * static_cast<std::size_t>(s.h) * 4);
    for (std::size_t i = 0; i < p.rgba.size(); ++i) p.rgba[i] = static_cast<std::uint8_t>((i * 7919u) >> 3);
    const std::string path = dir.file("shot.png");
    ASSERT_TRUE(savePngUncompressed(p, path));
    const auto back = loadRgbaImage(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, s.w);
    EXPECT_EQ(back->height, s.h);
    EXPECT_TRUE(back->rgba == p.rgba);
  }
}

}  // namespace
}  // namespace dl
