// Cutting pits into the ground: the tiles and the holes together cover the ground exactly once,
// in few tiles, however the pits stand to each other.
#include "tools/mapgen/GroundParts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mapgen {
namespace {

// Builds small maps with different pits and checks the floor that groundTiles and buildGround make
// of them. Each Layout row becomes a map through withPits; the first test samples points over the
// ground and sums areas to see that tiles and holes share it out exactly. The second checks the
// scene nodes: one solid slab without pits, and a parent without a collider over numbered tiles
// once a pit cuts it.
struct Layout {
  const char* what;
  std::vector<std::pair<V2, V2>> pits;  // position, size
  // An upper bound, not an exact count. In "two in one strip" both pits span x -2 to 2, so slicing
  // across x gives one tile left, one right and three between: 5.
  std::size_t mostTiles;
};

MapDescription withPits(const std::vector<std::pair<V2, V2>>& pits) {
  MapDescription m;
  m.ground.size = V2{40, 30};
  m.compound.center = V2{2, -1};
  m.compound.size = V2{20, 20};
  for (const auto& [at, size] : pits) {
    Pit p;
    p.name = "Pit" + std::to_string(m.pits.size() + 1);
    p.position = at;
    p.size = size;
    m.pits.push_back(p);
  }
  return m;
}

// Strict on every side, so a point on an edge that two tiles share would count in neither; the
// samples start 0.05 m in to stay off the ground's own edge.
bool inside(const Rect& r, double x, double z) {
  return x > r.min.x && x < r.max.x && z > r.min.z && z < r.max.z;
}

TEST(GroundParts, TilesAndHolesCoverTheGroundOnce) {
  const Layout layouts[] = {
      {"no pit", {}, 1},
      {"one in the middle", {{V2{2, -1}, V2{4, 3}}}, 4},
      {"two side by side", {{V2{0, 0}, V2{4, 4}}, {V2{4, 0}, V2{4, 4}}}, 4},
      {"two in one strip", {{V2{0, -8}, V2{4, 3}}, {V2{0, 6}, V2{4, 3}}}, 5},
      {"staggered", {{V2{-3, 0}, V2{6, 4}}, {V2{1, 5}, V2{6, 4}}}, 9},
      {"at the ground's edges", {{V2{-15, -15.2}, V2{5, 0.6}}, {V2{20.5, 11}, V2{2, 5}}}, 7},
      {"a canal right across", {{V2{2, 8}, V2{39, 4}}}, 4},
  };
  for (const Layout& l : layouts) {
    const MapDescription m = withPits(l.pits);
    const Rect g = groundRect(m);
    const std::vector<Rect> tiles = groundTiles(m);
    EXPECT_LE(tiles.size(), l.mostTiles) << l.what;
    int failures = 0;
    for (double x = g.min.x + 0.05; x < g.max.x; x += 0.25) {
      for (double z = g.min.z + 0.05; z < g.max.z; z += 0.25) {
        int count = 0;
        for (const Rect& t : tiles) count += inside(t, x, z);
        for (const Pit& p : m.pits) count += inside(pitHole(p), x, z);
        if (count != 1 && ++failures <= 3)
          ADD_FAILURE() << l.what << ": (" << x << ", " << z << ") is covered " << count << " times";
      }
    }
    // Sampling every 0.25 m can step over a thinner gap or overlap; the summed areas show it.
    double area = 0;
    for (const Rect& t : tiles) {
      EXPECT_GT(t.area(), 0.0) << l.what;
      area += t.area();
    }
    for (const Pit& p : m.pits) area += pitHole(p).area();
    EXPECT_NEAR(area, g.area(), 1e-6) << l.what;
  }
}

TEST(GroundParts, TheGroundIsOneSlabUntilAPitCutsIt) {
  const SceneNode whole = buildGround(withPits({}));
  EXPECT_EQ(whole.name, "Ground");
  EXPECT_TRUE(whole.collider.has_value());
  EXPECT_TRUE(whole.children.empty());
  const SceneNode cut = buildGround(withPits({{V2{2, -1}, V2{4, 3}}}));
  EXPECT_EQ(cut.name, "Ground");
  EXPECT_FALSE(cut.collider.has_value());
  ASSERT_EQ(cut.children.size(), 4u);
  for (std::size_t i = 0; i < cut.children.size(); ++i) {
    EXPECT_EQ(cut.children[i].name, "Tile" + std::to_string(i + 1));
    EXPECT_EQ(cut.children[i].tag, "Terrain");
    EXPECT_NEAR(cut.children[i].position.y, -0.2, 1e-9);  // the top at y = 0
  }
}

}  // namespace
}  // namespace mapgen
