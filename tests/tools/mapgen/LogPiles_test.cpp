// A log pile: rows of lying logs, each row one shorter and resting in the grooves below, inside
// one solid box that stops walkers and shots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "tests/tools/mapgen/MapTestSupport.h"
#include "tools/mapgen/PropParts.h"

namespace mapgen {
namespace {

TEST(LogPiles, EveryLogLiesInsideThePilesSolidBox) {
  const struct {
    int rows;
    double diameter, length;
  } cases[] = {{1, 0.4, 4}, {3, 0.4, 4}, {4, 0.45, 10}, {6, 1.2, 12}, {2, 0.15, 1}};
  for (const auto& c : cases) {
    MapDescription m;
    LogPile l;
    l.rows = c.rows;
    l.diameter = c.diameter;
    l.length = c.length;
    m.logPiles.push_back(l);
    const SceneNode root = buildLogPiles(m);
    ASSERT_EQ(root.children.size(), 1u);
    const SceneNode& pile = root.children[0];
    const SceneNode& stack = pile.children.front();
    ASSERT_EQ(stack.name, "Stack");
    ASSERT_TRUE(stack.collider && stack.mesh);
    const V3 half{stack.scale.x * stack.collider->size.x * 0.5, stack.scale.y * stack.collider->size.y * 0.5,
                  stack.scale.z * stack.collider->size.z * 0.5};
    EXPECT_NEAR(stack.position.y - half.y, 0.0, 1e-9) << "rows " << c.rows;  // on the ground
    EXPECT_NEAR(half.z * 2, c.rows * c.diameter, 1e-9) << "rows " << c.rows;
    EXPECT_NEAR(half.x * 2, c.length, 1e-9) << "rows " << c.rows;
    int logs = 0;
    double top = 0;
    for (const SceneNode& log : pile.children) {
      if (log.name.rfind("Log", 0) != 0) continue;
      ++logs;
      EXPECT_FALSE(log.collider.has_value()) << log.name;
      // Lying along x: the unit cylinder's height is the log's length.
      const double r = log.scale.x * 0.5, len = log.scale.y;
      EXPECT_EQ(log.rotation.z, 90) << log.name;
      EXPECT_LE(len * 0.5, half.x + 1e-9) << log.name;
      EXPECT_LE(std::abs(log.position.z) + r, half.z + 1e-9) << log.name;
      EXPECT_GE(log.position.y - r, -1e-9) << log.name;
      EXPECT_LE(log.position.y + r - stack.position.y, half.y + 1e-9) << log.name;
      top = std::max(top, log.position.y + r);
    }
    EXPECT_EQ(logs, c.rows * (c.rows + 1) / 2) << "rows " << c.rows;
    EXPECT_NEAR(top, stack.position.y + half.y, 1e-9)
        << "rows " << c.rows;  // the top log reaches the box's top
  }
}

TEST(LogPiles, APileIsCoverThatKeepsMarkersAway) {
  // The yard's waypoint at (0, -12) with a pile 1.2 m deep, turned along the path, east of it.
  const struct {
    double x;
    bool refused;
  } cases[] = {{1.5, false}, {1.3, true}};
  for (const auto& c : cases) {
    const Generated g =
        generateScene(test::patched(R"([{"op": "add", "path": "/logPiles", "value": [{"position": [)" +
                                    std::to_string(c.x) + R"(, -13], "length": 3, "rotation": 90}]}])"));
    EXPECT_EQ(g.error.has_value(), c.refused) << c.x << (g.error ? ": " + g.error->message : "");
    if (g.error) {
      EXPECT_EQ(g.error->pointer, "/waypoints/0");
      EXPECT_NE(g.error->message.find("/logPiles/0 (LogPiles/Pile1/Stack)"), std::string::npos)
          << g.error->message;
    }
  }
}

}  // namespace
}  // namespace mapgen
