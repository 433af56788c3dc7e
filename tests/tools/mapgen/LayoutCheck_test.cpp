// The generator refuses layouts that would not play: solids pushed into each other or off the
// ground, and markers outside the walls, inside a solid or too close to one for the navmesh.
#include "tools/mapgen/LayoutCheck.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/tools/mapgen/MapTestSupport.h"
#include "tools/mapgen/Generator.h"
#include "tools/mapgen/LayoutBuilder.h"

namespace mapgen {
namespace {

// One row of the layout table. Unlike BadDescription it holds just the JSON patch, which the loop
// applies to kBaseMap.
struct BadLayout {
  const char* what;
  const char* patch;
  // Where the error must point. For two solids in conflict this is one of the pair; the message
  // names the other, with its object path in brackets.
  const char* pointer;
  const char* says;
};

// These descriptions are well formed, with known keys and values in range; what is wrong is where
// things stand. So the rows go through generateScene rather than the parser alone.
TEST(LayoutCheck, RefusesLayoutsThatWouldNotPlay) {
  // The waypoint at z 0.6 is 0.40 m from a wall whose centre line is z 0, which puts the wall's
  // face at 0.2. The player start at z -19.7 touches nothing, as the gate is open there, but lies
  // beyond the ring's inner face at -19.4. In the last row no marker moves: an agent radius of 1.5
  // raises the clearance to 1.80 m, and waypoint 0 at z -12 is 1.5 m from house C, whose body
  // begins at -10.5.
  const BadLayout cases[] = {
      {"crate inside a house", R"([{"op": "replace", "path": "/crates/0/position", "value": [-10, 8]}])",
       "/crates/0", "overlaps /houses/0 (Houses/A/Body)"},
      {"barrel against the ring wall",
       R"([{"op": "replace", "path": "/barrels/0/position", "value": [-19.5, 10]}])", "/barrels/0",
       "overlaps /compound (Compound/West"},
      {"garden wall through a house",
       R"([{"op": "add", "path": "/walls/-", "value": {"from": [-14, 8], "to": [-6, 8]}}])", "/walls/1",
       "overlaps /houses/0"},
      {"crates too close", R"([{"op": "add", "path": "/crates/-", "value": {"position": [5.9, -3]}}])",
       "/crates/1", "overlaps /crates/0"},
      {"porch post in a fountain",
       R"([{"op": "replace", "path": "/fountains/0/position", "value": [1.5, -3.5]}])", "/fountains/0",
       "overlaps /houses/2 (Houses/C/PorchPost"},
      {"tree off the ground edge", R"([{"op": "replace", "path": "/trees/0/position", "value": [29.9, 0]}])",
       "/trees/0", "reaches off the ground"},
      {"ground smaller than the compound",
       R"([{"op": "replace", "path": "/ground/size", "value": [30, 60]}])", "/ground/size",
       "smaller than the compound"},
      {"spawn node inside a house", R"([{"op": "replace", "path": "/spawnNodes/0", "value": [-10, 8]}])",
       "/spawnNodes/0", "inside /houses/0 (Houses/A/Body)"},
      {"waypoint hugging a wall", R"([{"op": "replace", "path": "/waypoints/0", "value": [-15, 0.6]}])",
       "/waypoints/0", "0.40 m from /walls/0 (Walls/Wall1/Segment1); keep 0.80 m clear"},
      {"practice target in an open house's wall",
       R"([{"op": "replace", "path": "/practiceTargets/0/position", "value": [8, 5.6]}])",
       "/practiceTargets/0/position", "inside /houses/1 (Houses/B/FrontLeft)"},
      {"courtyard in the fountain", R"([{"op": "replace", "path": "/courtyards/0/center", "value": [0, 4]}])",
       "/courtyards/0/center", "inside /fountains/0"},
      {"pickup outside the walls", R"([{"op": "replace", "path": "/pickups/0/position", "value": [0, -30]}])",
       "/pickups/0/position", "is not inside the compound"},
      {"player start in the gate",
       R"([{"op": "replace", "path": "/playerStart/position", "value": [0, -19.7]}])",
       "/playerStart/position", "is not inside the compound with 0.80 m to spare"},
      {"wider agents keep markers farther out",
       R"([{"op": "add", "path": "/settings", "value": {"navAgentRadius": 1.5}}])", "/waypoints/0",
       "keep 1.80 m clear"},
  };
  for (const BadLayout& c : cases) {
    const Generated g = generateScene(test::patched(c.patch));
    ASSERT_TRUE(g.error.has_value()) << c.what;
    EXPECT_EQ(g.error->pointer, c.pointer) << c.what << ": " << g.error->message;
    EXPECT_NE(g.error->message.find(c.says), std::string::npos) << c.what << ": " << g.error->message;
    // A refusal must leave no scene text behind, so a caller cannot write out a layout that
    // failed.
    EXPECT_TRUE(g.scene.empty()) << c.what;
  }
}

// The ring's inner face is at 40 / 2 - 0.6 = 19.4, exactly where the added wall starts. The
// overlap check therefore needs some tolerance, or rounding could turn shared faces into errors.
TEST(LayoutCheck, TouchingSolidsAreNotOverlaps) {
  // A garden wall that ends on the ring's inner face, stacked crates, a porch roof against its
  // house: all meet face to face.
  const Generated g = generateScene(test::patched(R"([
    {"op": "add", "path": "/walls/-", "value": {"from": [19.4, -5], "to": [15, -5]}},
    {"op": "add", "path": "/crates/0/stack", "value": 3}])"));
  EXPECT_FALSE(g.error.has_value()) << g.error->message;
}

TEST(LayoutCheck, SolidBoxesFollowTheirParentsTurn) {
  // House C is turned 180 degrees, so its porch lies on the +z side of the body.
  const ParseResult parsed = parseDescription(test::kBaseMap);
  ASSERT_FALSE(parsed.error.has_value());
  const Layout layout = buildLayout(parsed.map);
  // Without this flag a renamed porch roof would match nothing in the loop, and the test would
  // pass with nothing checked.
  bool found = false;
  for (const Box& b : solidBoxes(layout)) {
    if (b.name != "Houses/C/PorchRoof") continue;
    found = true;
    EXPECT_NEAR(b.center.x, 0.0, 1e-9);
    // From the house centre at -8, half the 5 m body and then half the porch depth: -4.25. If the
    // turn were ignored the roof would come out at -11.75.
    EXPECT_NEAR(b.center.z, -8.0 + 2.5 + 1.25, 1e-9);
    EXPECT_NEAR(b.top(), 2.6, 1e-9);
  }
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace mapgen
