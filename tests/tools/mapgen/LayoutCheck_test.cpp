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

// Feeds broken map descriptions to generateScene and checks that each is refused with an error
// that names the right entry. A BadLayout row holds a JSON Patch that spoils one thing in a
// fixture; the error's pointer must match exactly, while its message need only contain the
// expected words. Further tests fix the limits of refusal: cover low enough to see over and solids
// that merely touch must pass. The last looks at solidBoxes directly, without generating a scene.
struct BadLayout {
  const char* what;
  const char* patch;
  const char* pointer;
  // A fragment, so a row can stop short where several pieces would do: "overlaps /compound
  // (Compound/West" fits any piece whose name starts that way.
  const char* says;
};

TEST(LayoutCheck, RefusesLayoutsThatWouldNotPlay) {
  // Some rows sit between two limits to show which one applies. The boss point 1.10 m from a house
  // clears the 0.80 m asked of a waypoint but not the boss's 1.50 m, and a navAgentRadius of 1.5
  // raises the waypoint's distance to 1.80 m. Where a patrol has a good and a bad point, the
  // pointer's index must pick the bad one, as in /boss/patrol/1.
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
      {"boss patrol point where a soldier would still fit",
       R"([{"op": "add", "path": "/boss", "value": {"position": [0, -1], "patrol": [[5, 0], [-10, 4.4]]}}])",
       "/boss/patrol/1", "is 1.10 m from /houses/0 (Houses/A/Body); the boss needs 1.50 m clear"},
      {"boss starting in the fountain",
       R"([{"op": "add", "path": "/boss", "value": {"position": [0, 4], "patrol": [[5, 0], [-4, 0]]}}])",
       "/boss/position", "/fountains/0 (Fountains/Fountain1/"},
      {"boss patrol point by a porch roof a soldier walks under",
       R"([{"op": "add", "path": "/boss", "value": {"position": [0, -1], "patrol": [[5, 0], [0, -2]]}}])",
       "/boss/patrol/1", "1.00 m from /houses/2 (Houses/C/PorchRoof); the boss needs 1.50 m clear"},
      {"boss patrol outside the walls",
       R"([{"op": "add", "path": "/boss", "value": {"position": [0, -1], "patrol": [[5, 0], [0, 25]]}}])",
       "/boss/patrol/1", "is not inside the compound"},
  };
  for (const BadLayout& c : cases) {
    const Generated g = generateScene(test::patched(c.patch));
    // Fatal, because the lines below read through g.error; it ends the whole test, so later rows
    // do not run after a layout that was accepted.
    ASSERT_TRUE(g.error.has_value()) << c.what;
    EXPECT_EQ(g.error->pointer, c.pointer) << c.what << ": " << g.error->message;
    EXPECT_NE(g.error->message.find(c.says), std::string::npos) << c.what << ": " << g.error->message;
    // A refusal hands back no partial scene.
    EXPECT_TRUE(g.scene.empty()) << c.what;
  }
}

// The town fixture broken one way at a time.
std::string town(const std::string& patch) {
  // The fixture is parsed afresh on each call, so one row's patch cannot affect the next. A
  // replace whose path does not exist makes the JSON library throw, which fails the test instead
  // of quietly checking the unbroken town.
  nlohmann::ordered_json base = nlohmann::ordered_json::parse(test::kTownMap);
  return base.patch(nlohmann::ordered_json::parse(patch)).dump();
}

TEST(LayoutCheck, RefusesPitsAndSightLinesThatWouldNotPlay) {
  // Pit distances are measured to the rim. For /pits/0 the rim lies at z = -12.5: the waypoint at
  // z = -12.1 is 0.40 m away, and the boss point at -11.3 is 1.20 m away, enough for a waypoint
  // but short of the boss's 1.50 m. A sight line that is crossed is blamed as a whole,
  // /sightLines/0, while an end inside a solid is blamed by its own field, /sightLines/0/from.
  const BadLayout cases[] = {
      {"crate standing over a pit",
       R"([{"op": "add", "path": "/crates", "value": [{"position": [-8, -14]}]}])", "/crates/0",
       "stands over the pit /pits/0 (Pits/Dry)"},
      {"wall across a pit",
       R"([{"op": "add", "path": "/walls/-", "value": {"from": [-12, -14], "to": [-4, -14]}}])", "/walls/1",
       "stands over the pit /pits/0"},
      {"ring wall over a pit", R"([{"op": "replace", "path": "/pits/0/position", "value": [-19, -14]}])",
       "/compound", "stands over the pit /pits/0"},
      {"pits overlapping", R"([{"op": "replace", "path": "/pits/2/position", "value": [7, -12]}])", "/pits/2",
       "overlaps the pit /pits/1"},
      {"pit at the ground's edge",
       R"([{"op": "add", "path": "/pits/-", "value": {"position": [27, 0], "size": [6, 4]}}])", "/pits/3",
       "within 0.5 m of the ground's edge"},
      {"spawn node in a pit", R"([{"op": "replace", "path": "/spawnNodes/1", "value": [8, -12]}])",
       "/spawnNodes/1", "in the pit /pits/2"},
      {"waypoint on a pit's rim", R"([{"op": "replace", "path": "/waypoints/0", "value": [-8, -12.1]}])",
       "/waypoints/0", "0.40 m from the pit /pits/0; keep 0.80 m clear"},
      {"boss patrol point by a pit's rim",
       R"([{"op": "add", "path": "/boss", "value": {"position": [0, 4], "patrol": [[0, 0], [-8, -11.3]]}}])",
       "/boss/patrol/1", "1.20 m from the pit /pits/0; the boss needs 1.50 m clear"},
      {"sight line through a house", R"([{"op": "replace", "path": "/sightLines/0/to", "value": [15, 12]}])",
       "/sightLines/0", "the sight line 'Across' is blocked by /houses/1 (Houses/Flats/Body)"},
      {"sight line behind a van",
       R"([{"op": "replace", "path": "/sightLines/0", "value": {"name": "Van", "from": [-12, -8], "to": [-12, 4]}}])",
       "/sightLines/0", "blocked by /vehicles/1 (Vehicles/Van2/Body)"},
      {"sight line ending in a van",
       R"([{"op": "replace", "path": "/sightLines/0/from", "value": [-12, -2]}])", "/sightLines/0/from",
       "inside /vehicles/1"},
  };
  for (const BadLayout& c : cases) {
    const Generated g = generateScene(town(c.patch));
    ASSERT_TRUE(g.error.has_value()) << c.what;
    EXPECT_EQ(g.error->pointer, c.pointer) << c.what << ": " << g.error->message;
    EXPECT_NE(g.error->message.find(c.says), std::string::npos) << c.what << ": " << g.error->message;
    EXPECT_TRUE(g.scene.empty()) << c.what;
  }
}

TEST(LayoutCheck, ASightLineSeesOverLowCover) {
  // From a soldier's eye at 2.5 m to a body at 1.25 m, a crate or a low wall halfway between is
  // no obstacle; a wall as high as the ring is.
  struct Case {
    const char* patch;
    // True when the map must generate without error, false when it must be refused.
    bool open;
  };
  // Halfway along, the line has dropped to (2.5 + 1.25) / 2 = 1.875 m, so the 1.5 m wall stays
  // below it and the 2.4 m wall cuts it.
  const Case cases[] = {
      {R"([{"op": "add", "path": "/crates", "value": [{"position": [-10, 4], "stack": 1}]}])", true},
      {R"([{"op": "add", "path": "/walls/-", "value": {"from": [-10, 3], "to": [-10, 5], "height": 1.5}}])",
       true},
      {R"([{"op": "add", "path": "/walls/-", "value": {"from": [-10, 3], "to": [-10, 5], "height": 2.4}}])",
       false},
  };
  for (const Case& c : cases) {
    const Generated g = generateScene(town(c.patch));
    // The message is added only if there is an error, since reading through an empty optional is
    // undefined.
    EXPECT_EQ(!g.error.has_value(), c.open) << c.patch << (g.error ? ": " + g.error->message : "");
  }
}

TEST(LayoutCheck, TouchingSolidsAreNotOverlaps) {
  // A garden wall that ends on the ring's inner face, stacked crates, a porch roof against its
  // house: all meet face to face.
  const Generated g = generateScene(test::patched(R"([
    {"op": "add", "path": "/walls/-", "value": {"from": [19.4, -5], "to": [15, -5]}},
    {"op": "add", "path": "/crates/0/stack", "value": 3}])"));
  // The streamed message is evaluated only when the expectation fails, and then g.error holds a
  // value.
  EXPECT_FALSE(g.error.has_value()) << g.error->message;
}

TEST(LayoutCheck, SolidBoxesFollowTheirParentsTurn) {
  // House C is turned 180 degrees, so its porch lies on the +z side of the body.
  const ParseResult parsed = parseDescription(test::kBaseMap);
  ASSERT_FALSE(parsed.error.has_value());
  const Layout layout = buildLayout(parsed.map);
  bool found = false;
  for (const Box& b : solidBoxes(layout)) {
    if (b.name != "Houses/C/PorchRoof") continue;
    found = true;
    EXPECT_NEAR(b.center.x, 0.0, 1e-9);
    // House C's centre is at z = -8; adding half the body's depth, 2.5, and half the porch's,
    // 1.25, gives -4.25. If the turn were ignored the roof would land at -11.75.
    EXPECT_NEAR(b.center.z, -8.0 + 2.5 + 1.25, 1e-9);
    EXPECT_NEAR(b.top(), 2.6, 1e-9);
  }
  // Without this a renamed or absent porch roof would leave the loop with nothing to check, and
  // the test would pass.
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace mapgen
