// The frame's quads and textures as handed to the drawing module's UI draw list.
#include <gtest/gtest.h>

#include "engine/render/UiDrawList.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestWorld.h"

namespace dl {
namespace {

// The scene yields quads in a known order: the plain box, the masked badge and then one for each
// of the label's two characters when a font face is present. The tests index the list by that
// order.
class DrawListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The world gets only the address, and the fixture keeps the list, so tests can read it
    // straight after a frame.
    t.world.provide<UiDrawList>(&list);
    SceneObject& canvas = t.canvas();
    t.box("Plain", canvas, test::at({0, 0}, {10, 10}));
    Picture p;
    p.width = 3;
    p.height = 2;
    p.rgba.assign(3 * 2 * 4, 200);
    t.ui->pictures().put("Host/Badge", p);
    SceneObject& view = t.element("View", canvas, test::at({100, 100}, {50, 50}));
    view.addComponent<RectMask>();
    // The badge lies inside a view with a mask, so its quad must carry the view's rectangle, 100
    // to 150 on both axes, as its clip.
    t.box("Badge", view, test::at({0, 0}, {30, 20})).getComponent<Image>()->sprite = "Host/Badge";
    SceneObject& label = t.element("Label", canvas, test::at({200, 0}, {200, 50}));
    label.addComponent<Text>().text = "字A";
  }
  test::UiTestWorld t;
  UiDrawList list;
};

TEST_F(DrawListTest, QuadsTexturesAndClipsArriveEachFrame) {
  t.frame();
  const auto& quads = list.quads();
  ASSERT_EQ(quads.size(), t.ui->quads().size());
  ASSERT_GE(quads.size(), 2u);
  EXPECT_EQ(quads[0].texture, kWhiteTexture);
  EXPECT_EQ(quads[0].clip, kNoClip);
  // Index 2 is the corner opposite the first, so for a box at the origin it equals the size.
  EXPECT_EQ(quads[0].position[2], Vec2(10, 10));

  const UiTexture& badge = list.texture(quads[1].texture);
  EXPECT_NE(quads[1].texture, kWhiteTexture);
  EXPECT_EQ(badge.format, TextureFormat::Rgba8);
  EXPECT_EQ(badge.width, 3);
  EXPECT_EQ(badge.pixels, std::vector<std::uint8_t>(24, 200));
  EXPECT_EQ(quads[1].clip.min, Vec2(100, 100));
  EXPECT_EQ(quads[1].clip.max, Vec2(150, 150));

  // Without a font face the label's quads cannot be relied on, so these checks run only when there
  // is one.
  if (t.ui->font().hasFace()) {
    ASSERT_EQ(quads.size(), 4u);
    const UiTexture& atlas = list.texture(quads[2].texture);
    EXPECT_EQ(atlas.format, TextureFormat::R8);
    EXPECT_EQ(atlas.width, t.ui->font().atlas().width());
    EXPECT_EQ(atlas.height, t.ui->font().atlas().height());
    EXPECT_EQ(atlas.pixels, t.ui->font().atlas().pixels());
    EXPECT_EQ(quads[3].texture, quads[2].texture) << "one atlas for every glyph";
  }

  // The versions are noted before a second frame with no changes. A version that moved would mean
  // pixels were handed over again for nothing.
  std::vector<unsigned> versions;
  for (int i = 0; i < list.textureCount(); ++i) versions.push_back(list.texture(i).version);
  t.frame();
  EXPECT_EQ(list.quads().size(), quads.size()) << "refilled, not appended";
  for (int i = 0; i < list.textureCount(); ++i)
    EXPECT_EQ(list.texture(i).version, versions[static_cast<std::size_t>(i)])
        << "nothing changed, nothing uploaded";

  Picture bigger;
  bigger.width = 4;
  bigger.height = 4;
  bigger.rgba.assign(4 * 4 * 4, 9);
  // Putting a picture under a name already in use replaces it, and the image showing it needs no
  // change. The new size makes stale pixels easy to tell: 4 * 4 * 4 = 64 bytes instead of 24.
  t.ui->pictures().put("Host/Badge", bigger);
  t.frame();
  // The texture number is read from the new quad again, so the check does not depend on the
  // replacement keeping the old number.
  const UiTexture& replaced = list.texture(list.quads()[1].texture);
  EXPECT_EQ(replaced.width, 4);
  EXPECT_EQ(replaced.pixels, std::vector<std::uint8_t>(64, 9));
}

}  // namespace
}  // namespace dl
