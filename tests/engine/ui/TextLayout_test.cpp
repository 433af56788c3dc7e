// Measuring and breaking mixed Chinese and English text, with fixed metrics (exact numbers)
// and with the system's CJK font, and how Text components lay glyphs in their rectangles.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestWorld.h"

namespace dl {
namespace {

// Checks text layout at three levels: Font::measure with fixed metrics and exact numbers, the same
// calls on the system's CJK font with tolerances, and Text components whose quads come from
// UiSystem::buildQuads. Layout results hold byte ranges into the source string, which lineTexts
// cuts back into strings for comparison. A component's shown layout and font size are read only
// after buildQuads has run. Tests that need glyph pictures skip themselves where no font file is
// found. The glyph atlas is also tested alone, with a small size that fills quickly.
std::vector<std::string> lineTexts(const std::string& text, const TextMeasure& m) {
  std::vector<std::string> out;
  for (const TextLine& l : m.lines) out.push_back(text.substr(l.begin, l.end - l.begin));
  return out;
}

// One input and the lines expected from it, in order. A wrap of 0 means no limit: "Hello world" is
// 55 px wide and still stays on one line.
struct BreakCase {
  const char* name;
  std::string text;
  float wrap;
  std::vector<std::string> lines;
};

// Fixed metrics at 10 px: wide characters 10, everything else 5, lines 12.5 apart.
const BreakCase kBreakCases[] = {
    {"no wrapping", "Hello world", 0, {"Hello world"}},
    {"Latin parts at the space", "Hello world", 40, {"Hello", "world"}},
    {"Chinese parts between any two characters", "中文字符测试", 25, {"中文", "字符", "测试"}},
    {"mixed, full to the last pixel", "Hi中文ok", 20, {"Hi中", "文ok"}},
    {"a Latin word after Chinese moves whole", "中文 word", 30, {"中文", "word"}},
    {"Chinese then Latin with no space between", "中文word", 30, {"中文", "word"}},
    {"closing punctuation never starts a line", "中文，好", 25, {"中", "文，", "好"}},
    {"opening punctuation never ends a line", "中文（好）", 35, {"中文", "（好）"}},
    {"a word longer than the line breaks between letters", "abcdefghij", 20, {"abcd", "efgh", "ij"}},
    {"spaces hang at the end of a line", "ab    cd", 20, {"ab", "cd"}},
    {"line breaks", "a\nb", 0, {"a", "b"}},
    {"an empty line between", "a\n\nb", 100, {"a", "", "b"}},
    {"a break at the end leaves an empty last line", "a\n", 0, {"a", ""}},
    {"a star is an ordinary character", "a*b", 0, {"a*b"}},
    {"a star does not break a wrapped line either", "ab*cd*ef", 15, {"ab*", "cd*", "ef"}},
    {"nothing at all", "", 50, {}},
};

// The limit is inclusive: "Hi中" is 5 + 5 + 10 = 20 and fits a wrap of 20. Punctuation can pull a
// character down with it: in "中文，好" at 25, "中文" takes 20 and the comma would reach 30, but it may
// not start a line, so 文 moves along and the lines are "中", "文，", "好".
TEST(TextLayout, LinesBreakWhereMixedChineseAndEnglishAllow) {
  auto font = Font::metricsOnly();
  for (const BreakCase& c : kBreakCases) {
    const TextMeasure m = font->measure(c.text, 10.0f, c.wrap);
    EXPECT_EQ(lineTexts(c.text, m), c.lines) << c.name;
  }
}

// Spaces at a wrapped line's end add no width, so both lines of "ab    cd" measure 10. Line
// spacing scales every line, the last included: 2 lines * 12.5 * 2 = 50. These values are exact in
// floating point, so plain equality is enough.
TEST(TextLayout, SizeIsTheWidestLineByTheLineCount) {
  auto font = Font::metricsOnly();
  struct Case {
    std::string text;
    float wrap;
    float lineSpacing;
    Vec2 size;
    std::vector<float> widths;
  };
  const Case cases[] = {
      {"Hello world", 40, 1.0f, {25, 25}, {25, 25}},
      {"中文 ab", 0, 1.0f, {35, 12.5f}, {35}},
      {"ab    cd", 20, 2.0f, {10, 50}, {10, 10}},
      {"中\nabcd", 0, 1.0f, {20, 25}, {10, 20}},
  };
  for (const Case& c : cases) {
    const TextMeasure m = font->measure(c.text, 10.0f, c.wrap, c.lineSpacing);
    EXPECT_EQ(m.size, c.size) << c.text;
    std::vector<float> widths;
    for (const TextLine& l : m.lines) widths.push_back(l.width);
    EXPECT_EQ(widths, c.widths) << c.text;
  }
}

TEST(TextLayout, BrokenUtf8StillLaysOut) {
  auto font = Font::metricsOnly();
  // The literal is split because a hex escape takes in every hex digit that follows, and the
  // letter b is one.
  const std::string text =
      "a\xE4\xB8"
      "b\xFF";  // a truncated CJK sequence, then a stray byte
  const TextMeasure m = font->measure(text, 10.0f);
  ASSERT_EQ(m.lines.size(), 1u);
  // Only a positive width is required; how many replacement characters the bad bytes become is
  // left open.
  EXPECT_GT(m.size.x, 0.0f);
}

class SystemFontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    font = Font::openDefault();
    // Skipping inside SetUp also keeps the test body from running, so the tests below can assume a
    // face.
    if (!font->hasFace()) GTEST_SKIP() << "no CJK font file on this machine";
  }
  std::unique_ptr<Font> font;
};

TEST_F(SystemFontTest, OneFaceDrawsChineseAndEnglish) {
  for (const char32_t cp : {U'中', U'文', U'A', U'z', U'7', U'，'})
    EXPECT_TRUE(font->hasGlyph(cp)) << int(cp);
  // The tolerance is a tenth of the 32 px em, since real fonts differ a little.
  EXPECT_NEAR(font->advance(U'中', 32), 32.0f, 3.2f) << "CJK ideographs are one em wide";
  EXPECT_LT(font->advance(U'i', 32), font->advance(U'W', 32));
  const FontMetrics m = font->metrics(32);
  EXPECT_GT(m.ascender, 0.0f);
  // The descender is signed: below the baseline is negative.
  EXPECT_LT(m.descender, 0.0f);
  EXPECT_GT(m.lineHeight, 32.0f) << "lines sit more than an em apart";
}

TEST_F(SystemFontTest, MixedTextWrapsBetweenIdeographsAndAtSpaces) {
  // Real advances depend on the font found, so the limit is measured first. One extra pixel
  // absorbs rounding but leaves no room for a third ideograph.
  const float two = font->measure("中文", 24.0f).size.x;
  const TextMeasure cjk = font->measure("中文字符测试", 24.0f, two + 1.0f);
  EXPECT_EQ(lineTexts("中文字符测试", cjk), (std::vector<std::string>{"中文", "字符", "测试"}));
  const std::string mixed = "Score 分数 100";
  const float upToCjk = font->measure("Score 分数", 24.0f).size.x;
  EXPECT_EQ(lineTexts(mixed, font->measure(mixed, 24.0f, upToCjk + 1.0f)),
            (std::vector<std::string>{"Score 分数", "100"}));
}

TEST_F(SystemFontTest, GlyphsAreRasterisedOnceIntoTheAtlas) {
  // This reference is read again after more glyphs are requested, so the test relies on the cache
  // keeping its entries in place.
  const Glyph& g = font->glyph(U'中', 40);
  ASSERT_GT(g.width, 0);
  ASSERT_GT(g.height, 0);
  // Taken after the first request has drawn the glyph, so a later change could only come from
  // drawing it again.
  const unsigned version = font->atlas().version();
  const Glyph& again = font->glyph(U'中', 40);
  EXPECT_EQ(again.slot.x, g.slot.x);
  EXPECT_EQ(font->atlas().version(), version) << "a cached glyph is not drawn again";
  // Counts non-zero pixels inside the glyph's slot, stepping by the atlas width per row. Needing a
  // tenth of the area to be inked catches a slot that was reserved but left blank.
  int ink = 0;
  for (int y = 0; y < g.height; ++y)
    for (int x = 0; x < g.width; ++x)
      ink += font->atlas()
                 .pixels()[static_cast<std::size_t>(g.slot.y + y) * font->atlas().width() + g.slot.x + x] > 0;
  EXPECT_GT(ink, g.width * g.height / 10);
  EXPECT_EQ(font->glyph(U' ', 40).width, 0) << "spaces have no picture";
  EXPECT_LT(font->glyph(U'中', 20).width, g.width) << "each size has its own picture";
}

TEST(TextLayout, AnUnusableFontFileFallsBackWithALogLine) {
  // Emptied first so that the message found below must come from this call.
  log::clearTail();
  auto font = Font::openDefault("/no/such/font.ttf");
  ASSERT_NE(font, nullptr);
  EXPECT_TRUE(log::contains("ui: font '/no/such/font.ttf' could not be used; looking for a system font"));
  const TextMeasure m = font->measure("中文 text", 20.0f);
  EXPECT_GT(m.size.x, 0.0f) << "whatever was found still measures";
}

class TextComponentTest : public ::testing::Test {
 protected:
  // The default box spans x 100 to 500 and y 100 to 200. The component is returned so that a test
  // can change it before the quads are built.
  Text& label(const std::string& s, TextAnchor anchor, Vec2 size = {400, 100}) {
    SceneObject& o = t.element("Label", t.canvas(), test::at({100, 100}, size));
    Text& text = o.addComponent<Text>();
    text.text = s;
    text.fontSize = 20;
    text.alignment = anchor;
    return text;
  }
  // Rebuilds the quads and bounds every corner in the whole UI, so the label must be the only
  // thing drawn. With no quads, lo and hi keep their inverted starting values.
  Rect inkBounds() {
    const UiQuadList& quads = t.ui->buildQuads();
    Vec2 lo{1e9f}, hi{-1e9f};
    for (const UiQuad& q : quads.quads())
      for (const UiVertex& v : q.corners) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
      }
    return Rect::fromMinMax(lo, hi);
  }
  test::UiTestWorld t;
};

TEST_F(TextComponentTest, AlignmentPlacesTheLinesInTheRectangle) {
  if (!t.ui->font().hasFace()) GTEST_SKIP() << "no font file: texts draw nothing";
  struct Case {
    TextAnchor anchor;
    int column;  // 0 left, 1 centre, 2 right
    int row;     // 0 top, 1 middle, 2 bottom
  };
  const Case cases[] = {{TextAnchor::UpperLeft, 0, 0},  {TextAnchor::MiddleCenter, 1, 1},
                        {TextAnchor::LowerRight, 2, 2}, {TextAnchor::UpperRight, 2, 0},
                        {TextAnchor::LowerLeft, 0, 2},  {TextAnchor::MiddleLeft, 0, 1}};
  for (const Case& c : cases) {
    // A fresh world for each case keeps earlier labels out of the bounds.
    test::UiTestWorld w;
    SceneObject& o = w.element("Label", w.canvas(), test::at({100, 100}, {400, 100}));
    Text& text = o.addComponent<Text>();
    text.text = "中文 OK";
    text.fontSize = 20;
    text.alignment = c.anchor;
    const UiQuadList& quads = w.ui->buildQuads();
    // "中文 OK" has five characters, but the space has no picture.
    ASSERT_EQ(quads.size(), 4u) << "one quad per visible glyph";
    Vec2 lo{1e9f}, hi{-1e9f};
    for (const UiQuad& q : quads.quads())
      for (const UiVertex& v : q.corners) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
      }
    const float midX = (lo.x + hi.x) * 0.5f;
    const float midY = (lo.y + hi.y) * 0.5f;
    if (c.column == 0) {
      EXPECT_NEAR(lo.x, 100.0f, 4.0f);
    }
    if (c.column == 1) {
      EXPECT_NEAR(midX, 300.0f, 4.0f);
    }
    if (c.column == 2) {
      EXPECT_NEAR(hi.x, 500.0f, 4.0f);
    }
    // Y grows upwards, so the top row is checked against hi.y. The vertical tolerances are wider
    // because a line's height includes room above and below the ink.
    if (c.row == 0) {
      EXPECT_NEAR(hi.y, 200.0f, 8.0f);
    }
    if (c.row == 1) {
      EXPECT_NEAR(midY, 150.0f, 6.0f);
    }
    if (c.row == 2) {
      EXPECT_NEAR(lo.y, 100.0f, 8.0f);
    }
    EXPECT_GE(lo.x, 99.0f);
    EXPECT_LE(hi.x, 501.0f);
  }
}

TEST_F(TextComponentTest, WrappingAndBestFitKeepTheTextInside) {
  if (!t.ui->font().hasFace()) GTEST_SKIP() << "no font file: texts draw nothing";
  Text& text = label("这是一个很长的句子，用来测试换行 and wrapping of English words too",
                     TextAnchor::UpperLeft, {200, 300});
  t.ui->buildQuads();
  EXPECT_GT(text.shownLayout().lines.size(), 2u);
  const Rect ink = inkBounds();
  // The box starts at 100 and is 200 wide, so its right edge is 300; one pixel is allowed for
  // rounding.
  EXPECT_LE(ink.right(), 301.0f);
  text.bestFit = true;
  text.bestFitMinSize = 6;
  text.bestFitMaxSize = 80;
  t.ui->buildQuads();
  // Strict bounds show that the size was chosen by fitting and not simply clamped to 6 or 80.
  EXPECT_GT(text.shownFontSize(), 6);
  EXPECT_LT(text.shownFontSize(), 80);
  EXPECT_LE(text.shownLayout().size.y, 300.5f);
  const int fitted = text.shownFontSize();
  // Both anchors sit at the same point, so sizeDelta is the size itself: the width stays 200 and
  // the height drops from 300 to 100.
  t.world.find("Label")->getComponent<RectTransform>()->sizeDelta = {200, 100};
  t.ui->buildQuads();
  EXPECT_LT(text.shownFontSize(), fitted) << "a shorter box fits a smaller size";
}

TEST_F(TextComponentTest, OutlinesDrawBehindTheGlyphs) {
  if (!t.ui->font().hasFace()) GTEST_SKIP() << "no font file: texts draw nothing";
  Text& text = label("A", TextAnchor::MiddleCenter);
  text.color = {1, 1, 1, 1};
  text.outlineWidth = 1.0f;
  text.outlineColor = {0, 0, 0, 1};
  const UiQuadList& quads = t.ui->buildQuads();
  // Four outline copies and the glyph. List order is drawing order, so the copies must come first
  // to lie behind.
  ASSERT_EQ(quads.size(), 5u);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(quads.quads()[i].color, Color(0, 0, 0, 1));
  EXPECT_EQ(quads.quads()[4].color, Color(1, 1, 1, 1)) << "the glyph itself comes last, on top";
  for (const UiQuad& q : quads.quads()) EXPECT_EQ(q.texture, kUiGlyphTexture);
}

TEST_F(TextComponentTest, GlyphTextureCoordinatesStayRightWhenTheAtlasGrows) {
  if (!t.ui->font().hasFace()) GTEST_SKIP() << "no font file: texts draw nothing";
  std::string many;  // enough large glyphs to outgrow the atlas's first height in one frame
  // Encodes each code point as three UTF-8 bytes, which suits this range: 0x4E00 gives E4 B8 80.
  for (char32_t cp = 0x4E00; cp < 0x4E00 + 120; ++cp) {
    many += static_cast<char>(0xE0 | (cp >> 12));
    many += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    many += static_cast<char>(0x80 | (cp & 0x3F));
  }
  const int heightBefore = t.ui->font().atlas().height();
  label(many, TextAnchor::UpperLeft, {1200, 700}).fontSize = 60;
  const UiQuadList& quads = t.ui->buildQuads();
  ASSERT_GT(t.ui->font().atlas().height(), heightBefore) << "the test needs the atlas to grow";
  // Read after the build, because texture coordinates are fractions of the final height. A quad
  // still using a height half as large would appear to cover twice its texels.
  const float h = static_cast<float>(t.ui->font().atlas().height());
  const float w = static_cast<float>(t.ui->font().atlas().width());
  for (const UiQuad& q : quads.quads()) {
    // Corners 0 to 3 run up the left edge and 0 to 1 along the bottom. Texture v falls as y rises,
    // hence the reversed subtraction below.
    const float quadHeight = q.corners[3].position.y - q.corners[0].position.y;
    const float quadWidth = q.corners[1].position.x - q.corners[0].position.x;
    EXPECT_NEAR((q.corners[0].uv.y - q.corners[3].uv.y) * h, quadHeight, 0.01f) << "one texel per pixel";
    EXPECT_NEAR((q.corners[1].uv.x - q.corners[0].uv.x) * w, quadWidth, 0.01f);
  }
}

TEST(GlyphAtlas, GrowsTallerThenStartsAfresh) {
  GlyphAtlas atlas(64, 32, 128);
  const unsigned shape = atlas.shapeVersion();
  // Counts until allocate fails at the full height of 128. Three 20 px slots take 60 of the 64 px
  // width and a fourth would need 80; six rows take 120 of 128.
  int placed = 0;
  while (atlas.allocate(20, 20)) ++placed;
  EXPECT_EQ(atlas.height(), 128);
  EXPECT_GT(atlas.shapeVersion(), shape);
  EXPECT_EQ(placed, 3 * 6) << "three a row (gutters included), six rows";
  // A reset raises the generation by exactly one, which lets a holder of older slots notice that
  // they are out of date.
  const unsigned generation = atlas.generation();
  atlas.reset();
  EXPECT_EQ(atlas.generation(), generation + 1);
  EXPECT_TRUE(atlas.allocate(20, 20).has_value());
  EXPECT_FALSE(atlas.allocate(200, 10).has_value()) << "wider than the atlas";
}

TEST_F(TextComponentTest, WithoutAFaceTextsStillLayOutButDrawNothing) {
  // At 20 px these metrics make each character 10 wide, so "ab cd" needs 50 and breaks at the
  // space in a 25 px box. Building the quads still runs the layout, though it yields none.
  t.ui->setFont(Font::metricsOnly());
  Text& text = label("ab cd", TextAnchor::UpperLeft, {25, 100});
  EXPECT_EQ(t.ui->buildQuads().size(), 0u);
  EXPECT_EQ(text.shownLayout().lines.size(), 2u);
}

}  // namespace
}  // namespace dl
