// The map cards' pictures: the plan's cells in the map's palette, 1 m by 2 m cells kept in
// proportion, markers drawn as ground, and every committed map drawable.
#include "tools/mapgen/PlanPicture.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <map>
#include <string>

#include "tests/tools/mapgen/MapTestSupport.h"

namespace mapgen {
namespace {

std::array<int, 3> rgbAt(const dl::RgbaImage& p, int x, int yFromTop) {
  const std::size_t i = (static_cast<std::size_t>(yFromTop) * p.width + x) * 4;
  return {p.rgba[i], p.rgba[i + 1], p.rgba[i + 2]};
}

TEST(PlanPicture, CellsTakeThePaletteAndKeepTheirProportion) {
  const std::string plan =
      "#H T\n"
      "~ Sw\n"
      "x 0 (left) to 4, legend\n";
  PlanPictureStyle style;
  style.cellWidth = 3;
  style.palette = {{"ground", "#102030"}, {"roof", "#A01010"}, {"foliage", "#20A020"}};
  const dl::RgbaImage p = planPicture(plan, style);
  ASSERT_EQ(p.width, 4 * 3);
  ASSERT_EQ(p.height, 2 * 6) << "two rows of 2 m cells, the legend left out";
  struct Case {
    int col, row;
    std::array<int, 3> rgb;
  };
  const Case cases[] = {
      {1, 0, {0xA0, 0x10, 0x10}},  // house: the roof colour
      {2, 0, {0x10, 0x20, 0x30}},  // open ground
      {3, 0, {0x20, 0xA0, 0x20}},  // tree
      {0, 1, {58, 110, 165}},      // water
      {2, 1, {0x10, 0x20, 0x30}},  // a spawn node is drawn as ground
      {3, 1, {0x10, 0x20, 0x30}},  // so is a waypoint
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.col) + "," + std::to_string(c.row));
    // Both corners of the cell's block.
    EXPECT_EQ(rgbAt(p, c.col * 3, c.row * 6), c.rgb);
    EXPECT_EQ(rgbAt(p, c.col * 3 + 2, c.row * 6 + 5), c.rgb);
  }
}

TEST(PlanPicture, NoGridNoPicture) {
  EXPECT_TRUE(planPicture("x 0 (left) to 1\n", {}).empty());
  EXPECT_TRUE(planPicture("", {}).empty());
}

TEST(PlanPicture, APaletteComesFromTheDescriptionOrNotAtAll) {
  EXPECT_EQ(descriptionPalette(R"({"settings": {"palette": {"ground": "#c7ad7a", "roof": 3}}})"),
            (std::map<std::string, std::string>{{"ground", "#c7ad7a"}}));
  EXPECT_TRUE(descriptionPalette("not json").empty());
  EXPECT_TRUE(descriptionPalette(R"({"settings": []})").empty());
}

TEST(PlanPicture, EveryCommittedMapDraws) {
  for (const auto& entry : std::filesystem::directory_iterator(std::string(DUSTLINE_ASSET_DIR) + "/maps")) {
    SCOPED_TRACE(entry.path().filename().string());
    const std::string text = test::readFile(entry.path().string());
    const Generated g = generatePlan(text);
    ASSERT_FALSE(g.error);
    PlanPictureStyle style;
    style.palette = descriptionPalette(text);
    const dl::RgbaImage p = planPicture(g.scene, style);
    EXPECT_GT(p.width, 200);
    EXPECT_GT(p.height, 200);
    EXPECT_FALSE(style.palette.empty());
  }
}

}  // namespace
}  // namespace mapgen
