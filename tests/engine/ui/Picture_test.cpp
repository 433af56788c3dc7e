// Decoding pictures from bytes and files, and sprites found through the resources folder.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/ui/PictureCache.h"
#include "tests/engine/ui/UiTestWorld.h"
#include "tests/support/TestSupport.h"

namespace dl {
namespace {

// A 3x2 RGBA PNG: red, green, blue / half-transparent white, black, (10, 20, 30, 40).
const std::vector<std::uint8_t> kPng = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00,
    0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x9d, 0x74, 0x66, 0x1a, 0x00,
    0x00, 0x00, 0x1c, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x0c, 0x19,
    0xfe, 0x03, 0xc9, 0xff, 0xff, 0x1b, 0x18, 0x80, 0x2c, 0x2e, 0x11, 0x39, 0x0d, 0x00, 0x9c, 0xca, 0x0a,
    0xdb, 0x96, 0xa5, 0xac, 0xff, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// The first four bytes must be the top left pixel and the last four the bottom right one, which
// fixes both the row order and the RGBA order. The size is asserted first because the ranges below
// need at least four bytes to exist.
TEST(Picture, DecodesPngBytesTopRowFirst) {
  const PictureResult r = Picture::decode(kPng);
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.picture->width, 3);
  EXPECT_EQ(r.picture->height, 2);
  const std::vector<std::uint8_t>& px = r.picture->rgba;
  ASSERT_EQ(px.size(), 3u * 2u * 4u);
  EXPECT_EQ((std::vector<std::uint8_t>(px.begin(), px.begin() + 4)),
            (std::vector<std::uint8_t>{255, 0, 0, 255}));
  EXPECT_EQ((std::vector<std::uint8_t>(px.end() - 4, px.end())), (std::vector<std::uint8_t>{10, 20, 30, 40}));
}

TEST(Picture, BadBytesAreReportedNotFatal) {
  std::vector<std::uint8_t> huge = kPng;
  // The width is stored high byte first, after the 8-byte signature and the 8 bytes of length and
  // type that open the first chunk, so index 16 is its top byte.
  huge[16] = 0x7f;                                                    // width 2 billion in the header
  // 8 bytes of signature and 25 of header chunk: 4 for the length, 4 for the type, 13 of data and
  // 4 for the checksum.
  std::vector<std::uint8_t> noData(kPng.begin(), kPng.begin() + 33);  // header only
  std::vector<std::uint8_t> damaged = kPng;
  // The pixel chunk starts at 33 and its data 8 bytes later, at 41. Only data is overwritten, so
  // the header still reads as valid and the failure has to come from unpacking.
  for (std::size_t i = 41; i < 60; ++i) damaged[i] = 0x55;  // scrambled compressed pixels
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
  };
  const Case cases[] = {
      {"no bytes", {}},
      {"text", {'h', 'e', 'l', 'l', 'o'}},
      {"a header promising two billion columns", huge},
      {"header without pixel data", noData},
      {"damaged pixel data", damaged},
      {"a PNG signature and nothing else", std::vector<std::uint8_t>(kPng.begin(), kPng.begin() + 8)},
  };
  for (const Case& c : cases) {
    const PictureResult r = Picture::decode(c.bytes);
    EXPECT_FALSE(r.ok()) << c.name;
    EXPECT_FALSE(r.error.empty()) << c.name;
  }
  const PictureResult missing = Picture::load("/no/such/picture.png");
  EXPECT_FALSE(missing.ok());
  // The message must name the path, as it is the only hint to which file was meant.
  EXPECT_NE(missing.error.find("/no/such/picture.png"), std::string::npos);
}

// Writes one good and one unusable picture into a temporary resources folder. The files appear
// after Resources has been constructed, so sprites have to be looked up when they are needed. The
// folder and the world are declared before Resources because its initialiser uses both.
class SpriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.write("resources/UI/Icon.png", std::string(kPng.begin(), kPng.end()));
    dir.write("resources/UI/Broken.png", "not a picture");
    log::clearTail();
  }
  test::TempDir dir;
  test::UiTestWorld t;
  Resources resources{t.world, dir.path().string()};
};

TEST_F(SpriteTest, SpritesLoadThroughTheResourcesFolder) {
  SceneObject& canvas = t.canvas();
  auto* img = t.box("Icon", canvas, test::at({0, 0}, {300, 100})).getComponent<Image>();
  img->sprite = "UI/Icon";
  const UiQuadList& quads = t.ui->buildQuads();
  ASSERT_EQ(quads.size(), 1u);
  const int texture = quads.quads()[0].texture;
  EXPECT_GE(texture, kUiFirstPictureTexture);
  ASSERT_NE(t.ui->pictures().entry(texture), nullptr);
  EXPECT_EQ(t.ui->pictures().entry(texture)->picture.width, 3);

  img->preserveAspect = true;  // 3:2 in 300x100: 150x100, placed by the pivot
  // Copied rather than referenced, since the next buildQuads call replaces the list.
  UiQuad q = t.ui->buildQuads().quads()[0];
  EXPECT_EQ(q.corners[0].position, Vec2(0, 0));
  EXPECT_EQ(q.corners[2].position, Vec2(150, 100));
  img->getComponent<RectTransform>()->pivot = {0.5f, 0.5f};
  img->getComponent<RectTransform>()->anchoredPosition = {150, 50};  // same rectangle, centred pivot
  // The fitted picture is 150 wide in a rectangle of 300. A centred pivot splits the spare 150
  // evenly, so it runs from 75 to 225.
  q = t.ui->buildQuads().quads()[0];
  EXPECT_EQ(q.corners[0].position, Vec2(75, 0));
  EXPECT_EQ(q.corners[2].position, Vec2(225, 100));

  // Takes the size from the loaded picture, one unit for each pixel, so it can succeed only when
  // the sprite was found.
  ASSERT_TRUE(img->setNativeSize());
  EXPECT_EQ(img->getComponent<RectTransform>()->sizeDelta, Vec2(3, 2));
}

// A 3:2 picture covering rectangles of other shapes: the whole rectangle is drawn and the
// picture's middle (about the pivot) is shown unstretched.
TEST_F(SpriteTest, ACoverImageFillsItsRectangleAndCropsThePictureAboutThePivot) {
  struct Case {
    const char* name;
    Vec2 size;
    Vec2 pivot;
    Vec2 uvTopLeft, uvBottomRight;
  };
  // The first case is 3:1 against the picture's 3:2, so half the rows fit: 0.25 to 0.75 about the
  // middle, or 0.5 to 1 with the pivot at the bottom, as v counts down from the top. In a square
  // two thirds of the columns fit: 1/6 to 5/6 about the middle, or 1/3 to 1 with the pivot at the
  // right.
  const Case cases[] = {
      {"wider than the picture: rows cut top and bottom", {300, 100}, {0.5f, 0.5f}, {0, 0.25f}, {1, 0.75f}},
      {"narrower: columns cut left and right", {100, 100}, {0.5f, 0.5f}, {1.0f / 6.0f, 0}, {5.0f / 6.0f, 1}},
      {"the picture's own shape: nothing cut", {150, 100}, {0.5f, 0.5f}, {0, 0}, {1, 1}},
      {"pivot at the bottom left keeps that corner", {300, 100}, {0, 0}, {0, 0.5f}, {1, 1}},
      {"pivot at the top right keeps that corner", {100, 100}, {1, 1}, {1.0f / 3.0f, 0}, {1, 1}},
  };
  auto* img = t.box("Backdrop", t.canvas(), test::at({0, 0}, {300, 100})).getComponent<Image>();
  img->sprite = "UI/Icon";
  img->cover = true;
  auto* rt = img->getComponent<RectTransform>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rt->pivot = c.pivot;
    rt->setSizeDelta(c.size);
    rt->anchoredPosition = c.size * c.pivot;  // the rectangle's bottom-left corner at the origin
    const UiQuadList& quads = t.ui->buildQuads();
    ASSERT_EQ(quads.size(), 1u);
    const UiQuad& q = quads.quads()[0];
    EXPECT_EQ(q.corners[0].position, Vec2(0, 0));
    EXPECT_EQ(q.corners[2].position, c.size) << "the whole rectangle";
    // corners[3] is the top left, corners[1] the bottom right.
    EXPECT_NEAR(q.corners[3].uv.x, c.uvTopLeft.x, 1e-5f);
    EXPECT_NEAR(q.corners[3].uv.y, c.uvTopLeft.y, 1e-5f);
    EXPECT_NEAR(q.corners[1].uv.x, c.uvBottomRight.x, 1e-5f);
    EXPECT_NEAR(q.corners[1].uv.y, c.uvBottomRight.y, 1e-5f);
    // The shown part has the picture's own shape: nothing is stretched.
    const float shownW = (q.corners[1].uv.x - q.corners[3].uv.x) * 3.0f;
    // The UV span is turned back into picture pixels, 3 by 2 in full. The first case shows 3 by 1
    // of them, the same 3:1 as its rectangle.
    const float shownH = (q.corners[1].uv.y - q.corners[3].uv.y) * 2.0f;
    EXPECT_NEAR(shownW / shownH, c.size.x / c.size.y, 1e-4f);
  }
  // Without a picture there is nothing to crop: the plain rectangle, full UV.
  img->sprite = "UI/Nope";
  const UiQuad plain = t.ui->buildQuads().quads()[0];
  EXPECT_EQ(plain.texture, kUiWhiteTexture);
  // The rectangle still has the size set by the last case of the table.
  EXPECT_EQ(plain.corners[2].position, cases[4].size);
}

TEST_F(SpriteTest, MissingOrBrokenSpritesAreLoggedOnceAndDrawPlain) {
  SceneObject& canvas = t.canvas();
  auto* missing = t.box("Missing", canvas, test::at({0, 0}, {10, 10})).getComponent<Image>();
  missing->sprite = "UI/Nope";
  auto* broken = t.box("Broken", canvas, test::at({20, 0}, {10, 10})).getComponent<Image>();
  broken->sprite = "UI/Broken";
  // Several builds in a row, because a failed sprite is asked for again each time and must not
  // fill the log.
  for (int i = 0; i < 3; ++i) t.ui->buildQuads();
  const auto lines = log::tail(50);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "ui: picture 'UI/Nope' not found"), 1);
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) {
                            // Only the start of the line is compared; the reason after it is left
                            // free to change.
                            return l.rfind("ui: picture 'UI/Broken' cannot be used", 0) == 0;
                          }),
            1);
  for (const UiQuad& q : t.ui->buildQuads().quads()) EXPECT_EQ(q.texture, kUiWhiteTexture);
  // Without a picture there is no size to take, and the call reports that by returning false.
  EXPECT_FALSE(missing->setNativeSize());
}

TEST_F(SpriteTest, PicturesFromBytesJoinByName) {
  // putEncoded returns the error text, so an empty string means success.
  const std::string bad = t.ui->pictures().putEncoded("Host/Splash", std::vector<std::uint8_t>{1, 2, 3});
  EXPECT_FALSE(bad.empty());
  EXPECT_EQ(t.ui->pictures().find("Host/Splash"), nullptr) << "a failed picture stores nothing";
  auto* img = t.box("Splash", t.canvas(), test::at({0, 0}, {10, 10})).getComponent<Image>();
  img->sprite = "Host/Splash";
  EXPECT_EQ(t.ui->buildQuads().quads()[0].texture, kUiWhiteTexture);
  // The name was already asked for and missed in the build above. That miss must not be
  // remembered, or the picture would not show once it arrives.
  ASSERT_EQ(t.ui->pictures().putEncoded("Host/Splash", kPng), "");
  EXPECT_GE(t.ui->buildQuads().quads()[0].texture, kUiFirstPictureTexture)
      << "a sprite that arrives later shows";
}

// kPng with its header claiming another size; the pixel data no longer matches it.
std::vector<std::uint8_t> pngClaiming(std::uint32_t w, std::uint32_t h) {
  std::vector<std::uint8_t> b = kPng;
  for (int i = 0; i < 4; ++i) {
    // Writes the number high byte first by shifting 24, 16, 8 and then 0 bits, so 2049 becomes 0,
    // 0, 8, 1. The width fills bytes 16 to 19 and the height 20 to 23.
    b[static_cast<std::size_t>(16 + i)] = static_cast<std::uint8_t>(w >> (24 - 8 * i));
    b[static_cast<std::size_t>(20 + i)] = static_cast<std::uint8_t>(h >> (24 - 8 * i));
  }
  return b;
}

TEST(HostPictures, SizeIsRefusedFromTheHeaderBeforeDecoding) {
  World world;
  PictureCache cache(world);
  // One column too many is enough to be refused, and the message gives the claimed size.
  const std::string over = cache.putEncoded("Host/Big", pngClaiming(2049, 2048));
  EXPECT_NE(over.find("2049x2048 pixels is out of range"), std::string::npos) << over;
  const std::string atBound = cache.putEncoded("Host/Big", pngClaiming(2048, 2048));
  // The pixel data does not match this size either, so the test asks only that the size is not the
  // reason given. Nothing from any of these attempts may count towards the stored bytes.
  EXPECT_EQ(atBound.find("out of range"), std::string::npos) << "2048x2048 passes the bound: " << atBound;
  EXPECT_NE(Picture::decode(pngClaiming(16384, 16384)).error.find("out of range"), std::string::npos);
  EXPECT_EQ(cache.hostBytes(), 0u);
}

TEST(HostPictures, BudgetFreesTheLeastRecentlyUsedAndReplacingFreesTheOld) {
  World world;
  PictureCache cache(world, 50);  // two 3x2 pictures (24 bytes each) fit, three do not
  ASSERT_EQ(cache.putEncoded("A", kPng), "");
  ASSERT_EQ(cache.putEncoded("B", kPng), "");
  EXPECT_EQ(cache.hostBytes(), 48u);
  // The old B gives its 24 bytes back, so the total stays at 48 instead of reaching 72, and A is
  // not pushed out.
  ASSERT_EQ(cache.putEncoded("B", kPng), "") << "replacing under the same name";
  EXPECT_EQ(cache.hostBytes(), 48u);
  // Asking for the texture counts as a use and makes B the oldest. Without this line A would be
  // the one to go when C takes the total to 72, over the budget of 50.
  EXPECT_GE(cache.texture("A"), kUiFirstPictureTexture);  // A drawn since B arrived
  ASSERT_EQ(cache.putEncoded("C", kPng), "");
  EXPECT_EQ(cache.hostBytes(), 48u);
  EXPECT_NE(cache.find("A"), nullptr);
  EXPECT_NE(cache.find("C"), nullptr);
  EXPECT_EQ(cache.find("B"), nullptr) << "the least recently used picture is freed";
  // B was freed, not barred: it is stored as new, and another picture makes room for it, so the
  // total is 48 again.
  ASSERT_EQ(cache.putEncoded("B", kPng), "") << "and can be sent again";
  EXPECT_NE(cache.find("B"), nullptr);
  EXPECT_EQ(cache.hostBytes(), 48u);
}

// The newest picture is kept even when it is over the budget by itself, 24 bytes against 10. The
// budget then frees the ones before it, so only B's 24 bytes remain.
TEST(HostPictures, OnePictureLargerThanTheBudgetIsStillShown) {
  World world;
  PictureCache cache(world, 10);
  ASSERT_EQ(cache.putEncoded("A", kPng), "");
  ASSERT_EQ(cache.putEncoded("B", kPng), "");
  EXPECT_EQ(cache.find("A"), nullptr);
  EXPECT_NE(cache.find("B"), nullptr);
  EXPECT_EQ(cache.hostBytes(), 24u);
}

}  // namespace
}  // namespace dl
