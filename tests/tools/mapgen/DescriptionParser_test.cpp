// The description parser refuses bad input with the JSON pointer of the bad value and a reason
// that says what was expected, and fills in the documented defaults for what is left out.
#include "tools/mapgen/DescriptionParser.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/tools/mapgen/MapTestSupport.h"

namespace mapgen {
namespace {

// One row of the refusal table. Its text goes through parseDescription, and the error that comes
// back is held against pointer and says. A row is useful only if its text has a single fault,
// since one error is reported per parse and a second fault could be the one that surfaces.
struct BadDescription {
  // Only used in failure output, to tell which row failed, so it should differ from row to row.
  const char* what;
  // The whole description as JSON text. It is a std::string because most rows build it at run time
  // with test::patched or nested.
  std::string text;
  // Compared in full, so a parent or child of the expected key does not pass. It is empty when the
  // fault belongs to the document as a whole, such as text that is not JSON or a top-level array.
  const char* pointer;
  const char* says;  // part of the message
};

// Builds a description whose one extra holds depth arrays inside each other, by growing the
// opening and closing brackets in step. nested(2) gives "_x": [[]], so the innermost array is
// empty and the text stays valid JSON at any depth.
std::string nested(int depth) {
  std::string open, close;
  for (int i = 0; i < depth; ++i) {
    open += "[";
    close += "]";
  }
  // The brackets are spliced into the patch as text, which keeps them balanced. They sit under a
  // key with a leading underscore, so the row also shows that the depth limit counts what is under
  // such keys in an extra. With 80 levels the limit of 64 is passed, and the error points at the
  // extra itself, not at the level where the limit was crossed.
  return test::patched(R"([{"op": "add", "path": "/extras", "value": [{"name": "Deep", "_x": )" + open +
                       close + "}]}]");
}

// Runs every row of the table through the parser and checks both halves of the error, where it is
// and what it says. A new rule in the parser is covered by adding a row, with no change to the
// loop.
TEST(DescriptionParser, RefusesBadInputNamingTheKey) {
  using test::patched;
  // Most rows patch one fault into the base map, which must itself be valid. Where a rule depends
  // on another key, the patch sets that key first: "storeys too low for a door" makes the house a
  // block 6 m high, because floors is refused on other styles, and then asks for 3 floors where 2
  // is the limit. Limits can be derived too: a pit 2 m deep allows water up to 1.7, which is 0.3
  // less than its depth. A fault between two keys is reported at one of them, so a gate 39 wide is
  // reported at its offset.
  const BadDescription cases[] = {
      {"not JSON", R"({"ground": )", "", "not valid JSON"},
      {"not an object", "[]", "", "expected an object"},
      {"number past a double", R"({"ground": {"size": [1e999, 60]}})", "", "not valid JSON (number overflow"},
      {"unknown top-level key", patched(R"([{"op": "add", "path": "/hoses", "value": []}])"), "/hoses",
       "unknown key 'hoses'"},
      {"misspelt house key", patched(R"([{"op": "add", "path": "/houses/0/heigth", "value": 3}])"),
       "/houses/0/heigth", "unknown key 'heigth'; expected one of name, position"},
      {"no ground", patched(R"([{"op": "remove", "path": "/ground"}])"), "/ground", "missing"},
      {"ground size not a pair", patched(R"([{"op": "replace", "path": "/ground/size", "value": "big"}])"),
       "/ground/size", "expected an array of 2 numbers (x, z), found string \"big\""},
      {"negative compound size", patched(R"([{"op": "replace", "path": "/compound/size/0", "value": -40}])"),
       "/compound/size/0", "expected a number from 10 to 1000, found -40"},
      {"far-off coordinate", patched(R"([{"op": "replace", "path": "/crates/0/position/0", "value": 1e9}])"),
       "/crates/0/position/0", "expected a number from -5000 to 5000"},
      {"unknown gate side",
       patched(R"([{"op": "replace", "path": "/compound/gates/0/side", "value": "up"}])"),
       "/compound/gates/0/side", "expected one of north, south, east, west, found string \"up\""},
      {"gate wider than its side",
       patched(R"([{"op": "replace", "path": "/compound/gates/0/width", "value": 39}])"),
       "/compound/gates/0/offset", "reaches past the south side"},
      {"gates overlapping",
       patched(
           R"([{"op": "add", "path": "/compound/gates/-", "value": {"side": "south", "offset": 2, "width": 4}}])"),
       "/compound/gates/1", "overlaps the gate /compound/gates/0"},
      {"unknown house style", patched(R"([{"op": "add", "path": "/houses/0/style", "value": "castle"}])"),
       "/houses/0/style", "expected one of solid, open, porch"},
      {"porch key on a solid house",
       patched(R"([{"op": "add", "path": "/houses/0/porchDepth", "value": 2}])"), "/houses/0/porchDepth",
       "only for houses of style \"porch\""},
      {"door key on a porch house",
       patched(R"([{"op": "add", "path": "/houses/2/backDoor", "value": true}])"), "/houses/2/backDoor",
       "only for houses of style \"open\""},
      {"door wider than the house", patched(R"([{"op": "add", "path": "/houses/1/doorWidth", "value": 9}])"),
       "/houses/1/doorWidth", "expected a number from 1.2 to 5, found 9"},
      {"open house too small for a room",
       patched(R"([{"op": "replace", "path": "/houses/1/size", "value": [2.2, 5]}])"), "/houses/1/size",
       "at least 2.5 m"},
      {"back door not a bool", patched(R"([{"op": "add", "path": "/houses/1/backDoor", "value": "yes"}])"),
       "/houses/1/backDoor", "expected true or false"},
      {"house name used twice", patched(R"([{"op": "replace", "path": "/houses/1/name", "value": "A"}])"),
       "/houses/1/name", "'A' is already the name of /houses/0"},
      {"house name with a slash", patched(R"([{"op": "replace", "path": "/houses/0/name", "value": "A/B"}])"),
       "/houses/0/name", "without '/'"},
      {"wall of no length", patched(R"([{"op": "replace", "path": "/walls/0/to", "value": [-19.4, 0.2]}])"),
       "/walls/0/to", "at least 0.5 m long"},
      {"fractional stack", patched(R"([{"op": "add", "path": "/crates/0/stack", "value": 2.5}])"),
       "/crates/0/stack", "expected a whole number from 1 to 5, found number 2.5"},
      {"stack too tall", patched(R"([{"op": "add", "path": "/crates/0/stack", "value": 9}])"),
       "/crates/0/stack", "expected a whole number from 1 to 5, found 9"},
      {"colour by name", patched(R"([{"op": "add", "path": "/barrels/0/color", "value": "red"}])"),
       "/barrels/0/color", "expected a colour \"#RRGGBB\" or [r, g, b]"},
      {"colour channel above 1",
       patched(R"([{"op": "add", "path": "/barrels/0/color", "value": [1, 2, 0]}])"), "/barrels/0/color/1",
       "expected a number from 0 to 1"},
      {"unknown pickup kind", patched(R"([{"op": "replace", "path": "/pickups/0/kind", "value": "Laser"}])"),
       "/pickups/0/kind", "expected one of Pistol, AK47, M4A1, MA412, TwoGun, ShotGun, Pumpkin, FirstAidKit"},
      {"pickup without a kind", patched(R"([{"op": "remove", "path": "/pickups/0/kind"}])"),
       "/pickups/0/kind", "missing"},
      {"no spawn nodes", patched(R"([{"op": "replace", "path": "/spawnNodes", "value": []}])"), "/spawnNodes",
       "at least one spawn node"},
      {"waypoint with a height",
       patched(R"([{"op": "replace", "path": "/waypoints/1", "value": [0, 1, 14]}])"), "/waypoints/1",
       "expected an array of 2 numbers"},
      {"a route of one", patched(R"([{"op": "remove", "path": "/waypoints/1"}])"), "/waypoints",
       "at least two waypoints, found 1"},
      {"no player start", patched(R"([{"op": "remove", "path": "/playerStart"}])"), "/playerStart",
       "missing"},
      {"player start under the ground",
       patched(R"([{"op": "add", "path": "/playerStart/height", "value": -1}])"), "/playerStart/height",
       "expected a number from 0 to 5, found -1"},
      {"terrain on the layer rays skip", patched(R"([{"op": "add", "path": "/terrainLayer", "value": 2}])"),
       "/terrainLayer", "layer 2"},
      {"terrain layer out of range", patched(R"([{"op": "add", "path": "/terrainLayer", "value": 40}])"),
       "/terrainLayer", "from 0 to 31"},
      {"ground paint not a slot", patched(R"([{"op": "add", "path": "/ground/paint", "value": "mud"}])"),
       "/ground/paint", "expected one of ground, wall, roof"},
      {"settings not an object", patched(R"([{"op": "add", "path": "/settings", "value": [1]}])"),
       "/settings", "expected an object"},
      {"sun turned about two axes",
       patched(R"([{"op": "add", "path": "/sun", "value": {"rotation": [40, 10]}}])"), "/sun/rotation",
       "expected an array of 3 angles"},
      {"courtyard without a name",
       patched(R"([{"op": "replace", "path": "/courtyards/0", "value": {"center": [0, 0]}}])"),
       "/courtyards/0/name", "missing"},
      {"extra that is not an object",
       patched(R"([{"op": "add", "path": "/extras", "value": ["GameScene"]}])"), "/extras/0",
       "expected a scene object"},
      {"extra nested too deep", nested(80), "/extras/0", "nested more than 64 deep"},
      {"loss volume component without a type",
       patched(R"([{"op": "add", "path": "/lossVolume", "value": {"components": [{"fields": {}}]}}])"),
       "/lossVolume/components/0", "expected a component with a \"type\""},
      {"component with an empty type",
       patched(R"([{"op": "add", "path": "/spawner", "value": {"components": [{"type": ""}]}}])"),
       "/spawner/components/0", "expected a component with a \"type\""},
      {"component with a misspelt key",
       patched(
           R"([{"op": "add", "path": "/spawner", "value": {"components": [{"type": "A", "feilds": {}}]}}])"),
       "/spawner/components/0/feilds", "unknown key 'feilds'; expected one of type, fields, enabled"},
      {"component fields not an object",
       patched(
           R"([{"op": "add", "path": "/spawner", "value": {"components": [{"type": "A", "fields": [1]}]}}])"),
       "/spawner/components/0/fields", "expected an object of field values"},
      {"component enabled not a bool",
       patched(
           R"([{"op": "add", "path": "/spawner", "value": {"components": [{"type": "A", "enabled": 0}]}}])"),
       "/spawner/components/0/enabled", "expected true or false"},
      {"log pile of no rows",
       patched(R"([{"op": "add", "path": "/logPiles", "value": [{"position": [0, 0], "rows": 0}]}])"),
       "/logPiles/0/rows", "expected a whole number from 1 to 6, found 0"},
      {"log pile of logs too long",
       patched(R"([{"op": "add", "path": "/logPiles", "value": [{"position": [0, 0], "length": 20}]}])"),
       "/logPiles/0/length", "expected a number from 1 to 12, found 20"},
      {"misspelt log pile key",
       patched(R"([{"op": "add", "path": "/logPiles", "value": [{"position": [0, 0], "diametre": 1}]}])"),
       "/logPiles/0/diametre", "unknown key 'diametre'; expected one of position, length, rows, diameter"},
      {"pool not a string", patched(R"([{"op": "add", "path": "/pool", "value": 3}])"), "/pool",
       "expected a string, found number 3"},
      {"empty pool path", patched(R"([{"op": "add", "path": "/pool", "value": ""}])"), "/pool",
       "expected a template path"},
      {"pool path leaving the templates", patched(R"([{"op": "add", "path": "/pool", "value": "../Pool"}])"),
       "/pool", "found \"../Pool\""},
      {"pool path with an empty name", patched(R"([{"op": "add", "path": "/pool", "value": "Match//Pool"}])"),
       "/pool", "expected a template path"},
      {"boss without a position",
       patched(R"([{"op": "add", "path": "/boss", "value": {"patrol": [[0, 0], [5, 0]]}}])"),
       "/boss/position", "missing"},
      {"boss without a patrol", patched(R"([{"op": "add", "path": "/boss", "value": {"position": [0, 0]}}])"),
       "/boss/patrol", "missing; expected an array"},
      {"boss patrol of one point",
       patched(R"([{"op": "add", "path": "/boss", "value": {"position": [0, 0], "patrol": [[1, 1]]}}])"),
       "/boss/patrol", "at least two patrol points, found 1"},
      {"boss patrol point with a height",
       patched(
           R"([{"op": "add", "path": "/boss", "value": {"position": [0, 0], "patrol": [[1, 1], [1, 0, 2]]}}])"),
       "/boss/patrol/1", "expected an array of 2 numbers"},
      {"boss turned too far",
       patched(
           R"([{"op": "add", "path": "/boss", "value": {"position": [0, 0], "rotation": 400, "patrol": [[1, 1], [2, 2]]}}])"),
       "/boss/rotation", "expected a number from -360 to 360, found 400"},
      {"misspelt boss key",
       patched(
           R"([{"op": "add", "path": "/boss", "value": {"position": [0, 0], "patrols": [], "patrol": [[1, 1], [2, 2]]}}])"),
       "/boss/patrols", "unknown key 'patrols'; expected one of position, rotation, patrol"},
      {"spawner components not a list",
       patched(R"([{"op": "add", "path": "/spawner", "value": {"components": {"type": "A"}}}])"),
       "/spawner/components", "expected an array"},
      {"spawner named with a slash",
       patched(R"([{"op": "add", "path": "/spawner", "value": {"name": "A/B"}}])"), "/spawner/name",
       "without '/'"},
      {"pit component without a type",
       patched(R"([{"op": "add", "path": "/pits", "value": [{"position": [0, 0], "size": [4, 4],
                   "components": [7]}]}])"),
       "/pits/0/components/0", "expected a component with a \"type\", found number 7"},
      {"pit without a size", patched(R"([{"op": "add", "path": "/pits", "value": [{"position": [0, 0]}]}])"),
       "/pits/0/size", "missing"},
      {"pit too narrow to fall into",
       patched(R"([{"op": "add", "path": "/pits", "value": [{"position": [0, 0], "size": [1, 4]}]}])"),
       "/pits/0/size/0", "expected a number from 2 to 400"},
      {"water as deep as the pit",
       patched(R"([{"op": "add", "path": "/pits", "value": [{"position": [0, 0], "size": [4, 4], "depth": 2,
                   "water": 2}]}])"),
       "/pits/0/water", "expected a number from 0.1 to 1.7"},
      {"trigger depth with water",
       patched(R"([{"op": "add", "path": "/pits", "value": [{"position": [0, 0], "size": [4, 4], "water": 1,
                   "triggerDepth": 1}]}])"),
       "/pits/0/triggerDepth", "triggers at the water's surface"},
      {"trigger below the floor",
       patched(R"([{"op": "add", "path": "/pits", "value": [{"position": [0, 0], "size": [4, 4], "depth": 2,
                   "triggerDepth": 1.9}]}])"),
       "/pits/0/triggerDepth", "expected a number from 0.3 to 1.7"},
      {"water colour of a dry pit",
       patched(R"([{"op": "add", "path": "/pits", "value": [{"position": [0, 0], "size": [4, 4],
                   "waterColor": "#000000"}]}])"),
       "/pits/0/waterColor", "only with \"water\""},
      {"pit names used twice",
       patched(R"([{"op": "add", "path": "/pits", "value": [{"name": "P", "position": [0, 0], "size": [4, 4]},
                   {"name": "P", "position": [9, 0], "size": [4, 4]}]}])"),
       "/pits/1/name", "'P' is already the name of /pits/0"},
      {"floors on a solid house", patched(R"([{"op": "add", "path": "/houses/0/floors", "value": 2}])"),
       "/houses/0/floors", "only for houses of style \"block\""},
      {"seed on an open house", patched(R"([{"op": "add", "path": "/houses/1/seed", "value": 2}])"),
       "/houses/1/seed", "only for houses of style \"ruin\""},
      {"door height on a ruin", patched(R"([{"op": "add", "path": "/houses/1/style", "value": "ruin"},
                   {"op": "add", "path": "/houses/1/doorHeight", "value": 2.2}])"),
       "/houses/1/doorHeight", "only for houses of style \"open\""},
      {"storeys too low for a door", patched(R"([{"op": "add", "path": "/houses/0/style", "value": "block"},
                   {"op": "add", "path": "/houses/0/height", "value": 6},
                   {"op": "add", "path": "/houses/0/floors", "value": 3}])"),
       "/houses/0/floors", "expected a whole number from 1 to 2, found 3"},
      {"shopfront on a low block", patched(R"([{"op": "add", "path": "/houses/0/style", "value": "block"},
                   {"op": "add", "path": "/houses/0/height", "value": 4},
                   {"op": "add", "path": "/houses/0/shopfront", "value": true}])"),
       "/houses/0/shopfront", "at least 5.2 m high"},
      {"path paint not a slot", patched(R"([{"op": "add", "path": "/paths/0/paint", "value": "tar"}])"),
       "/paths/0/paint", "expected one of ground, wall"},
      {"path gap without dashes", patched(R"([{"op": "add", "path": "/paths/0/gap", "value": 1}])"),
       "/paths/0/gap", "only with \"dash\""},
      {"unknown vehicle kind",
       patched(R"([{"op": "add", "path": "/vehicles", "value": [{"kind": "tank", "position": [0, 0]}]}])"),
       "/vehicles/0/kind", "expected one of car, van"},
      {"burnt not a bool",
       patched(R"([{"op": "add", "path": "/vehicles", "value": [{"position": [0, 0], "burnt": 1}]}])"),
       "/vehicles/0/burnt", "expected true or false"},
      {"rubble taller than cover",
       patched(R"([{"op": "add", "path": "/rubble", "value": [{"position": [0, 0], "height": 4}]}])"),
       "/rubble/0/height", "expected a number from 0.2 to 2.5"},
      {"lamp too short",
       patched(R"([{"op": "add", "path": "/lamps", "value": [{"position": [0, 0], "height": 1}]}])"),
       "/lamps/0/height", "expected a number from 2.5 to 12"},
      {"fire colour by name",
       patched(R"([{"op": "add", "path": "/fires", "value": [{"position": [0, 0], "color": "orange"}]}])"),
       "/fires/0/color", "expected a colour"},
      {"sight line of no length",
       patched(R"([{"op": "add", "path": "/sightLines", "value": [{"from": [0, 0], "to": [0.5, 0]}]}])"),
       "/sightLines/0/to", "at least 1 m long"},
  };
  // Rows share no state, since each parse starts from its own text, so their order does not
  // matter.
  for (const BadDescription& c : cases) {
    const ParseResult r = parseDescription(c.text);
    // This has to be an ASSERT because the next lines read through r.error. The price is that one
    // wrongly accepted description ends the test, and the rows after it are not run.
    ASSERT_TRUE(r.error.has_value()) << c.what;
    // The message is printed along with a wrong pointer, because it usually shows which other rule
    // fired first.
    EXPECT_EQ(r.error->pointer, c.pointer) << c.what << ": " << r.error->message;
    // Only a part of the message has to match, so wording around it may change freely. The "colour
    // channel above 1" row, for one, leaves out the value found.
    EXPECT_NE(r.error->message.find(c.says), std::string::npos) << c.what << ": " << r.error->message;
  }
}

// Covers nesting far beyond the 80 levels in the table above. The two cases end in different
// errors: there the pointer stops at /extras/0 and the message speaks of 64 levels, while here the
// pointer goes on into the arrays and the message speaks of levels of nesting.
TEST(DescriptionParser, DescriptionNestedFarTooDeepIsRefusedBeforeParsing) {
  // Written out whole: patching a base map would itself walk the 70,000 levels.
  const std::string deep = std::string(70000, '[') + std::string(70000, ']');
  // The brackets balance, 70,000 of each, so the text is valid JSON and depth is the only ground
  // for refusing it.
  const ParseResult r = parseDescription(R"({"extras": [{"name": "Deep", "_x": )" + deep + "}]}");
  ASSERT_TRUE(r.error);
  // rfind with position 0 can match only at the start, which makes this a test for a prefix. Each
  // /0 is the first element of one more array. The full pointer can be very long at this depth, so
  // no exact value is expected and only 60 characters are printed on failure.
  EXPECT_EQ(r.error->pointer.rfind("/extras/0/_x/0/0/0", 0), 0u) << r.error->pointer.substr(0, 60);
  EXPECT_NE(r.error->message.find("levels of nesting"), std::string::npos) << r.error->message;
}

// Checks the complete line a user sees, where the table above checks the pointer and parts of the
// message separately.
TEST(DescriptionParser, ErrorTextNamesFilePointerAndReason) {
  const ParseResult r =
      parseDescription(test::patched(R"([{"op": "replace", "path": "/houses/0/size", "value": "big"}])"));
  // text is called through r.error below, so the test has to stop here if the bad size was
  // accepted.
  ASSERT_TRUE(r.error.has_value());
  // The caller supplies the file name, because parseDescription is given only text and cannot know
  // it. The three parts are joined with a colon and a space, and the comparison is exact, so a
  // change to the separator or to this message shows up here.
  EXPECT_EQ(
      r.error->text("assets/maps/x.json"),
      "assets/maps/x.json: /houses/0/size: expected an array of 2 numbers (x, z), found string \"big\"");
}

// Parses the unpatched base map, which the refusal table also builds on. If this test fails on its
// first assertion, rows in that table may fail as well, for reasons that have nothing to do with
// their own fault.
TEST(DescriptionParser, LeftOutValuesTakeTheirDefaults) {
  const ParseResult r = parseDescription(test::kBaseMap);
  // The message is streamed only when the assertion fails, which is when r.error holds a value, so
  // reading through it here is sound.
  ASSERT_FALSE(r.error.has_value()) << r.error->message;
  // A reference into r, valid only as long as r is.
  const MapDescription& m = r.map;
  // Exact comparison of doubles works here because a default written as 0.6 and the literal 0.6
  // are the same double. It would not be reliable for a value reached by arithmetic.
  EXPECT_EQ(m.compound.thickness, 0.6);
  EXPECT_EQ(m.compound.wallHeight, 3.5);
  EXPECT_EQ(m.compound.gates[0].offset, 0.0);
  EXPECT_EQ(m.houses[0].height, 3.25);  // the catalogue house's eaves
  // The default height depends on the style: this open house gets 3.2 where the solid house above
  // gets 3.25. Changing one must not move the other.
  EXPECT_EQ(m.houses[1].height, 3.2);
  EXPECT_EQ(m.houses[1].doorWidth, 2.0);
  EXPECT_FALSE(m.houses[1].backDoor);
  // This default is worked out by multiplication, 0.6 times 6 or 3.6, and not stored as a
  // constant. EXPECT_DOUBLE_EQ allows for the rounding of that product.
  EXPECT_DOUBLE_EQ(m.houses[2].porchWidth, 0.6 * 6);
  // The generated name counts from 1 while the list counts from 0, so walls[0] is Wall1.
  EXPECT_EQ(m.walls[0].name, "Wall1");
  EXPECT_EQ(m.walls[0].height, 2.5);
  EXPECT_EQ(m.crates[0].stack, 1);
  EXPECT_EQ(m.terrainLayer, 0);
  EXPECT_TRUE(m.extras.empty());
}

// Does for pits, ruins, blocks, vehicles and the other town parts what the test above does for the
// base map. It reads elements by index, so reordering test::kTownMap breaks it even if the parser
// is unchanged.
TEST(DescriptionParser, TownPartsTakeTheirDefaults) {
  const ParseResult r = parseDescription(test::kTownMap);
  ASSERT_FALSE(r.error.has_value()) << r.error->message;
  const MapDescription& m = r.map;
  // The three pits stand for three ways of choosing a trigger depth, and all are indexed below, so
  // a shorter list must stop the test here.
  ASSERT_EQ(m.pits.size(), 3u);
  EXPECT_EQ(m.pits[0].depth, 3.0);
  EXPECT_FALSE(m.pits[0].water.has_value());
  // A dry pit with room to spare triggers 1 m down. This one is 3 m deep, so the 0.3 m kept above
  // the floor does not come into play.
  EXPECT_EQ(m.pits[0].triggerDepth, 1.0);
  EXPECT_EQ(m.pits[1].triggerDepth, 0.6);          // at the water's surface
  // With 0.3 m kept, 0.9 means a pit 1.2 m deep. In doubles 1.2 - 0.3 is not exactly 0.9, so this
  // value needs a tolerance while the two above can be compared exactly.
  EXPECT_NEAR(m.pits[2].triggerDepth, 0.9, 1e-9);  // a shallow pit keeps 0.3 m of trigger
  EXPECT_EQ(m.houses[0].height, 3.2);
  EXPECT_EQ(m.houses[0].seed, 0);  // a ruin breaks by its place in the list
  EXPECT_EQ(m.houses[1].height, 9.6);
  // Height and floors agree with each other: 9.6 m over 3 floors is 3.2 m a storey.
  EXPECT_EQ(m.houses[1].floors, 3);
  // kind may be left out, and the result is then a car. The "burnt not a bool" row relies on this
  // too, since its vehicle has no kind and must still be refused for burnt.
  EXPECT_EQ(m.vehicles[0].kind, VehicleKind::Car);
  EXPECT_FALSE(m.vehicles[0].burnt);
  EXPECT_EQ(m.rubble[0].size.x, 3.0);
  EXPECT_TRUE(m.lamps[0].lit);
  EXPECT_TRUE(m.fires[0].smoke);
  EXPECT_EQ(m.sightLines[0].name, "Across");
  // present records that the description has a spawner, not that the spawner has anything on it:
  // here it is true while the component list is empty.
  EXPECT_TRUE(m.spawner.present);
  EXPECT_EQ(m.spawner.name, "SpawEnemyMission");
  EXPECT_TRUE(m.spawner.components.empty());
  // The counterpart: with no spawner in the description, present stays false. Code that uses the
  // spawner has to look at this flag and not at whether the list is empty.
  EXPECT_FALSE(parseDescription(test::kBaseMap).map.spawner.present);
}

// A path's paint depends on whether color and paint are given, and the table runs through all four
// combinations. The default of concrete applies only when both are missing.
TEST(DescriptionParser, APathColourAloneReplacesThePaving) {
  struct Case {
    const char* patch;
    const char* paint;
  };
  // The empty patch leaves the base path with neither key, giving concrete. A color alone gives an
  // empty paint, so the default does not cover the chosen colour. A paint that is written out is
  // kept, with or without a color: trim stays trim beside #ffffff.
  const Case cases[] = {
      {R"([])", "concrete"},
      {R"([{"op": "add", "path": "/paths/0/color", "value": "#ffffff"}])", ""},
      {R"([{"op": "add", "path": "/paths/0/color", "value": "#ffffff"},
           {"op": "add", "path": "/paths/0/paint", "value": "trim"}])",
       "trim"},
      {R"([{"op": "add", "path": "/paths/0/paint", "value": "ground"}])", "ground"},
  };
  // The patch text serves as the label in failure output, as there is no separate name for a case.
  for (const Case& c : cases) {
    const ParseResult r = parseDescription(test::patched(c.patch));
    ASSERT_FALSE(r.error.has_value()) << c.patch << ": " << r.error->message;
    EXPECT_EQ(r.map.paths[0].paint, c.paint) << c.patch;
  }
}

// The parser checks the shape of a component, its type, fields and enabled, but must pass the
// content on untouched. The field name inside fields is not one the parser has to know.
TEST(DescriptionParser, ComponentsAreKeptAsWritten) {
  // The same text is used to build the input and to form the expected value, so the two cannot
  // drift apart.
  const char* component =
      R"({"type": "SpawEnemyMission", "enabled": false, "fields": {"timePerMission": 300}})";
  const ParseResult r = parseDescription(test::patched(std::string(R"([{"op": "add", "path": "/spawner",
      "value": {"position": [2, 3], "components": [)") +
                                                       component + "]}}]"));
  ASSERT_FALSE(r.error.has_value()) << r.error->message;
  ASSERT_EQ(r.map.spawner.components.size(), 1u);
  // Compares the whole component, so a dropped or added key fails. Objects of ordered_json are
  // compared in sequence, so the order of the keys has to survive as well.
  EXPECT_EQ(r.map.spawner.components[0], nlohmann::ordered_json::parse(component));
  ASSERT_TRUE(r.map.spawner.position.has_value());
  // The second number of a position is z, not a height: [2, 3] gives z = 3.
  EXPECT_EQ(r.map.spawner.position->z, 3.0);
}

// Keys that begin with // or with an underscore are notes. They have to be let through before the
// check for unknown keys, which would otherwise refuse them as it refuses hoses or heigth. The
// patch tries the top level, a house and a gate, since each is an object with its own list of
// known keys.
TEST(DescriptionParser, CommentKeysAreIgnoredAtEveryLevel) {
  // In a JSON pointer ~1 stands for a slash, so the path /~1~1 followed by a space adds a key made
  // of two slashes and a space. Written plainly, the slashes would be read as separators.
  const ParseResult r = parseDescription(test::patched(R"([
    {"op": "add", "path": "/~1~1 ", "value": "a note"},
    {"op": "add", "path": "/houses/0/_why", "value": "a note"},
    {"op": "add", "path": "/compound/gates/0/~1~1 ", "value": "a note"}])"));
  EXPECT_FALSE(r.error.has_value()) << r.error->message;
}

}  // namespace
}  // namespace mapgen
