// Clip data: sampling between keys, the clip set JSON format, the errors a broken file gives,
// and clips named from scene data.
#include "engine/anim/ClipLoader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animations.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "tests/support/TestSupport.h"

namespace dl {
namespace {

// The rotation angle between two orientations, precise for small angles too.
float degreesApart(const Quat& a, const Quat& b) {
  // Both inputs are normalised first, so a sampled quaternion of the wrong length still gives a
  // correct angle here. A test that cares about length has to check it separately.
  const Quat r = glm::conjugate(glm::normalize(a)) * glm::normalize(b);
  // The absolute value of w makes q and -q count as the same orientation, which keeps the result
  // between 0 and 180 degrees. An arc cosine of w would lose precision near zero, where the cosine
  // is flat. For a 90 degree turn the vector length and w are both about 0.7071, atan2 gives 45
  // degrees and doubling gives 90.
  return glm::degrees(2.0f * std::atan2(glm::length(Vec3(r.x, r.y, r.z)), std::abs(r.w)));
}

// ---- sampling ---------------------------------------------------------------------------------

struct SampleCase {
  // Becomes the last part of the generated test name, so it must be unique within the list and
  // hold only letters, digits and underscores.
  const char* name;
  float time;
  float expectedX;
};

// Fixture of the value-driven cases, which run under the Times prefix. The plain TEST cases
// further down share the suite name but do not derive from this class.
class TrackSampling : public ::testing::TestWithParam<SampleCase> {};

TEST_P(TrackSampling, PositionBetweenKeys) {
  // x: 0 at 0 s, 2 at 1 s (a step key: holds), 4 at 2 s, 10 at 3 s.
  BoneTrack t;
  // The step flag belongs to the key that opens a segment: the key at 1 s holds x at 2 for the
  // whole second after it, and the value jumps to 4 exactly at 2 s.
  t.position = {{0.0f, Vec3(0, 0, 0), false},
                {1.0f, Vec3(2, 0, 0), true},
                {2.0f, Vec3(4, 0, 0), false},
                {3.0f, Vec3(10, 0, 0), false}};
  // At 2.5 s the sample lies halfway between 4 and 10 and gives 7; at 0.25 s it is a quarter of
  // the way from 0 to 2 and gives 0.5.
  EXPECT_NEAR(t.samplePosition(GetParam().time).x, GetParam().expectedX, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Times, TrackSampling,
    ::testing::Values(SampleCase{"BeforeFirstKeyHoldsIt", -1.0f, 0.0f}, SampleCase{"AtFirstKey", 0.0f, 0.0f},
                      SampleCase{"LinearInBetween", 0.25f, 0.5f}, SampleCase{"OnAKey", 1.0f, 2.0f},
                      SampleCase{"StepKeyHolds", 1.9f, 2.0f}, SampleCase{"StepEndsAtTheNextKey", 2.0f, 4.0f},
                      SampleCase{"LastSegment", 2.5f, 7.0f}, SampleCase{"AfterLastKeyHoldsIt", 9.0f, 10.0f}),
    [](const auto& p) { return std::string(p.param.name); });

// The track is sampled without prepare(), so the sampler itself has to choose the short way round
// between the two keys.
TEST(TrackSampling, RotationSlerpsAlongTheShortArc) {
  BoneTrack t;
  // Negating a quaternion keeps its orientation but flips the sign of its dot product with the
  // first key, here to about -0.707. Interpolating the stored numbers as they are would go the
  // long way, through 270 degrees instead of 90.
  t.rotation = {{0.0f, fromEulerDegrees(Vec3(0, 0, 0)), false},
                {1.0f, -fromEulerDegrees(Vec3(0, 90, 0)), false}};
  EXPECT_LT(degreesApart(t.sampleRotation(0.5f), fromEulerDegrees(Vec3(0, 45, 0))), 0.01f);
  EXPECT_LT(degreesApart(t.sampleRotation(0.25f), fromEulerDegrees(Vec3(0, 22.5f, 0))), 0.01f);
}

// The parameter is the angle in degrees between the two rotation keys.
class PreparedRotation : public ::testing::TestWithParam<float> {};

TEST_P(PreparedRotation, MatchesSlerpAtEveryPoint) {
  // Two keys GetParam() degrees apart about a tilted axis; the second stored in the far
  // hemisphere, which prepare() must turn round.
  const Vec3 axis = glm::normalize(Vec3(0.3f, 1.0f, -0.2f));
  const Quat a = angleAxisDegrees(20.0f, kRight);
  // The turn is applied on top of a, so the keys lie exactly GetParam() degrees apart whatever a
  // is. Without the minus sign their dot product would be the cosine of half the angle, for
  // example 0.5 at 120 degrees; with it, it is -0.5.
  const Quat b = -(angleAxisDegrees(GetParam(), axis) * a);
  AnimationClip clip;
  clip.track("Hips").rotation = {{0.0f, a, false}, {1.0f, b, false}};
  // Copied before prepare() runs, so the same keys can also be sampled as they were written, and
  // both ways are held to the same expected value.
  const AnimationClip raw = clip;
  clip.prepare();
  const BoneTrack& prepared = *clip.findTrack("Hips");
  // One arc belongs to each segment between neighbouring keys, so two keys give one.
  ASSERT_EQ(prepared.rotationArcs.size(), 1u);
  // A dot product of zero or more means that prepare() has moved the second key into the
  // hemisphere of the first.
  EXPECT_GE(glm::dot(prepared.rotation[0].value, prepared.rotation[1].value), 0.0f);
  // Kept across the whole loop, so each sample starts from where the previous one left the cursor.
  std::uint32_t cursor = 0;
  // The step is added up in float, so the last pass lands only near 1.0 and may be dropped by
  // rounding. The loop therefore does not promise to hit the end key exactly.
  for (float t = 0.0f; t <= 1.0f; t += 0.05f) {
    SCOPED_TRACE(t);
    const Quat expected = glm::slerp(a, b, t);  // glm takes the short way itself
    EXPECT_LT(degreesApart(prepared.sampleRotation(t, cursor), expected), 0.01f);
    EXPECT_LT(degreesApart(raw.findTrack("Hips")->sampleRotation(t), expected), 0.01f);
    // degreesApart() normalises its inputs and would hide a wrong length, so the unit length is
    // checked on its own.
    EXPECT_NEAR(glm::length(prepared.sampleRotation(t)), 1.0f, 1e-5f);
  }
}

// The range runs from nearly identical keys to just under 180 degrees. At exactly 180 both ways
// round are equally long, and the short arc would not be defined.
INSTANTIATE_TEST_SUITE_P(Arcs, PreparedRotation,
                         ::testing::Values(0.05f, 10.0f, 50.0f, 58.0f, 120.0f, 179.0f));

// The cursor may only speed up the search for a segment. It must not change a result, so each
// sample with a cursor is compared with the same sample without one.
TEST(TrackSampling, CursorGivesTheSameValuesInAnyOrder) {
  BoneTrack t;
  // Keys lie 0.1 s apart with x = k * k, so each segment has its own slope and a sample taken from
  // the wrong one shows up. At 0.15 s x lies halfway between 1 and 4, at 2.5. Key 4 is a step, so
  // 0.42 s and 0.43 s both give 16.
  for (int k = 0; k <= 10; ++k)
    t.position.push_back({0.1f * k, Vec3(static_cast<float>(k * k), 0, 0), k == 4});
  std::uint32_t cursor = 7;  // any start is valid
  // The times move forwards, step back across the key near 0.3 s, run past the last key at 1.5 s
  // and then jump before the first, so the cursor is stale in both directions.
  for (float time : {0.05f, 0.12f, 0.15f, 0.95f, 0.31f, 0.3f, 0.29f, 1.5f, -1.0f, 0.42f, 0.43f, 0.61f, 0.75f})
    EXPECT_FLOAT_EQ(t.samplePosition(time, cursor).x, t.samplePosition(time).x) << "at " << time;
}

// ---- the format -------------------------------------------------------------------------------

constexpr const char* kSoldierClips = R"({
  "// note": "keys starting with // are comments",
  "clips": [
    {"name": "idle", "wrap": "loop", "length": 2,
     "tracks": {
       "Hips": {"position": [{"time": 0, "value": [0, 1, 0]}, {"time": 1, "value": [0, 1.1, 0]},
                              {"time": 2, "value": [0, 1, 0]}]},
       "Hips/Spine/RightArm": {"rotation": [{"time": 0, "euler": [0, 0, 0]},
                                            {"time": 2, "quat": [0, 0.7071068, 0, 0.7071068]}]}
     }},
    {"name": "reload",
     "tracks": {
       "": {"scale": [{"time": 0, "value": [1, 1, 1], "step": true}, {"time": 0.8, "value": [2, 2, 2]}]},
       "Hips/Spine/RightArm/RightHand": {"position": [{"time": 0, "value": [0, 0, 0]},
                                                     {"time": 1.5, "value": [0.2, 0, 0]}]}
     }},
    {"name": "dead2", "wrap": "clampForever", "length": 1, "tracks": {}}
  ]
})";

TEST(ClipSetFormat, ReadsClipsTracksAndKeys) {
  ClipSetLoad load = parseClipSet(kSoldierClips, "Soldier.json");
  // The message is evaluated only when the check fails, so load.error is not dereferenced after a
  // successful parse.
  ASSERT_TRUE(load.ok()) << load.error->message();
  ASSERT_EQ(load.set.clips.size(), 3u);
  // Clips keep the order of the file. Animation states rely on the same order when they are read
  // by index.
  EXPECT_EQ(load.set.clips[0]->name, "idle");
  EXPECT_EQ(load.set.clips[1]->name, "reload");
  EXPECT_EQ(load.set.clips[2]->name, "dead2");

  const AnimationClip& idle = *load.set.find("idle");
  EXPECT_EQ(idle.wrapMode, WrapMode::Loop);
  EXPECT_FLOAT_EQ(idle.length, 2.0f);
  // Halfway between the keys at 0 s and 1 s, y is halfway between 1 and 1.1.
  EXPECT_NEAR(idle.findTrack("Hips")->samplePosition(0.5f).y, 1.05f, 1e-5f);
  const BoneTrack& arm = *idle.findTrack("Hips/Spine/RightArm");
  // A channel the file does not mention stays empty instead of getting a default key.
  EXPECT_TRUE(arm.position.empty());
  // The quaternion key is 90 degrees about Y, so the middle of the two seconds must be 45. Reading
  // the four numbers with w first would make it a different rotation.
  EXPECT_LT(degreesApart(arm.sampleRotation(1.0f), fromEulerDegrees(Vec3(0, 45, 0))), 0.01f)
      << "euler and quaternion keys interpolate together (quat given as x, y, z, w)";

  const AnimationClip& reload = *load.set.find("reload");
  EXPECT_EQ(reload.wrapMode, WrapMode::Once) << "the default wrap mode";
  // The tracks end at 0.8 s and 1.5 s; the latest key of all the tracks decides, not that of the
  // first track.
  EXPECT_FLOAT_EQ(reload.length, 1.5f) << "without a length, the last key's time";
  // Without the step flag the scale at 0.7 s would be 1 + 0.7 / 0.8 = 1.875.
  EXPECT_FLOAT_EQ(reload.findTrack("")->sampleScale(0.7f).x, 1.0f) << "step key";
  // An empty tracks object is valid for a clip, whereas leaving the member out is an error (see
  // the NoTracks case).
  EXPECT_EQ(load.set.find("dead2")->wrapMode, WrapMode::ClampForever);
  EXPECT_EQ(load.set.find("shoot"), nullptr);
}

TEST(ClipSetFormat, FileAndTextGiveTheSameClips) {
  test::TempDir dir;
  const std::string file = dir.file("Soldier.json");
  // The stream is a temporary that closes at the end of this statement, so the text is on disk
  // before the loader opens the file.
  std::ofstream(file) << kSoldierClips;
  ClipSetLoad load = loadClipSetFile(file);
  ASSERT_TRUE(load.ok());
  EXPECT_EQ(load.set.clips.size(), 3u);

  ClipSetLoad missing = loadClipSetFile(dir.file("Nope.json"));
  ASSERT_FALSE(missing.ok());
  // The message joins file, pointer and expectation. An empty pointer, which means the whole
  // document, is printed as (document).
  EXPECT_EQ(missing.error->message(),
            dir.file("Nope.json") + ": (document): expected a readable clip set file");
  EXPECT_TRUE(missing.set.clips.empty());
}

// One broken input and the exact error it must give. Pointer and text are compared in full, so
// rewording a loader message means changing its case here.
struct BadClipCase {
  const char* name;
  const char* json;
  // A JSON Pointer to the offending value; empty for the document itself. Inside a key a slash is
  // written ~1 and a tilde ~0, so the bone path Hips/Spine appears as Hips~1Spine and a~b as a~0b.
  const char* pointer;
  const char* expected;  // the whole "expected ..." text
};
// GoogleTest finds this overload through the argument's type. Without it a case would be printed
// as raw bytes, which here are pointers that can differ from run to run.
void PrintTo(const BadClipCase& c, std::ostream* os) {
  *os << c.name;
}

class BadClipData : public ::testing::TestWithParam<BadClipCase> {};

TEST_P(BadClipData, ErrorNamesFilePointerAndExpectation) {
  const BadClipCase& c = GetParam();
  ClipSetLoad load = parseClipSet(c.json, "Anims/Bad.json");
  ASSERT_FALSE(load.ok());
  EXPECT_TRUE(load.set.clips.empty()) << "nothing half-loaded";
  // The name is only passed through into the error; parseClipSet() gets its text from the first
  // argument.
  EXPECT_EQ(load.error->file, "Anims/Bad.json");
  EXPECT_EQ(load.error->pointer, c.pointer);
  EXPECT_EQ(load.error->expected, c.expected);
}

// Wraps the members of a single clip named reload. The pieces are joined as adjacent string
// literals, so body must itself be a literal, and it must hold at least one member because a comma
// comes before it.
#define CLIP(body) "{\"clips\": [{\"name\": \"reload\", " body "}]}"
// Puts one track for the bone Hips/Spine into such a clip, so the pointers of these cases start
// with /clips/0/tracks/Hips~1Spine.
#define TRACK(keys) CLIP("\"tracks\": {\"Hips/Spine\": " keys "}")

// Line and column of a syntax error count from 1: in the first case the stray brace is the twelfth
// character of the second line. UnknownKeyField also lacks its value, which fixes the order of the
// checks: an unknown key is reported before a missing one. HugeNumber is a valid double but lies
// beyond the float range of about 3.4e38.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadClipData,
    ::testing::Values(
        BadClipCase{"SyntaxError", "{\"clips\": [\n  {\"name\": }]}", "",
                    "expected valid JSON; syntax error at line 2, column 12"},
        BadClipCase{"Empty", "", "", "expected valid JSON; syntax error at line 1, column 1"},
        BadClipCase{"RootNotObject", "[1, 2]", "", "expected an object with \"clips\", found array of 2"},
        BadClipCase{"NoClips", "{}", "/clips", "expected an array of clips, found nothing"},
        BadClipCase{"UnknownRootKey", "{\"clips\": [], \"clip\": 1}", "/clip",
                    "expected only \"clips\"; found key 'clip'"},
        BadClipCase{"ClipsNotArray", "{\"clips\": {\"a\": 1}}", "/clips",
                    "expected an array of clips, found object"},
        BadClipCase{"ClipNotObject", "{\"clips\": [\"reload\"]}", "/clips/0",
                    "expected a clip object, found string \"reload\""},
        BadClipCase{"MissingName", "{\"clips\": [{\"tracks\": {}}]}", "/clips/0/name",
                    "expected a clip name (a non-empty string), found nothing"},
        BadClipCase{"EmptyName", "{\"clips\": [{\"name\": \"\", \"tracks\": {}}]}", "/clips/0/name",
                    "expected a clip name (a non-empty string), found string \"\""},
        BadClipCase{"DuplicateName",
                    "{\"clips\": [{\"name\": \"a\", \"tracks\": {}}, {\"name\": \"a\", \"tracks\": {}}]}",
                    "/clips/1/name", "expected a name no other clip of this file uses, found \"a\""},
        BadClipCase{"UnknownClipKey", CLIP("\"tracks\": {}, \"loop\": true"), "/clips/0/loop",
                    "expected one of name, length, wrap, tracks; found key 'loop'"},
        BadClipCase{"LengthNotNumber", CLIP("\"length\": \"1s\", \"tracks\": {}"), "/clips/0/length",
                    "expected a length in seconds, found string \"1s\""},
        BadClipCase{"NegativeLength", CLIP("\"length\": -1, \"tracks\": {}"), "/clips/0/length",
                    "expected a length of 0 or more, found number -1"},
        BadClipCase{"UnknownWrap", CLIP("\"wrap\": \"pingpong\", \"tracks\": {}"), "/clips/0/wrap",
                    "expected one of once, loop, clampForever; found string \"pingpong\""},
        BadClipCase{"NoTracks", CLIP("\"length\": 1"), "/clips/0/tracks",
                    "expected an object of bone tracks, found nothing"},
        BadClipCase{"TracksAsArray", CLIP("\"tracks\": []"), "/clips/0/tracks",
                    "expected an object of bone tracks by bone path, found array of 0"},
        BadClipCase{"TrackNotObject", TRACK("5"), "/clips/0/tracks/Hips~1Spine",
                    "expected an object with position, rotation or scale keys, found number 5"},
        BadClipCase{"UnknownChannel", TRACK("{\"rot\": []}"), "/clips/0/tracks/Hips~1Spine/rot",
                    "expected one of position, rotation, scale; found key 'rot'"},
        BadClipCase{"EmptyKeys", TRACK("{\"position\": []}"), "/clips/0/tracks/Hips~1Spine/position",
                    "expected a non-empty array of keys, found array of 0"},
        BadClipCase{"KeyNotObject", TRACK("{\"position\": [[0, 1, 2, 3]]}"),
                    "/clips/0/tracks/Hips~1Spine/position/0", "expected a key object, found array of 4"},
        BadClipCase{"KeyWithoutTime", TRACK("{\"position\": [{\"value\": [0, 0, 0]}]}"),
                    "/clips/0/tracks/Hips~1Spine/position/0/time",
                    "expected a key time in seconds, found nothing"},
        BadClipCase{"NegativeTime", TRACK("{\"position\": [{\"time\": -0.5, \"value\": [0, 0, 0]}]}"),
                    "/clips/0/tracks/Hips~1Spine/position/0/time",
                    "expected a time of 0 or more, found number -0.5"},
        BadClipCase{"TimesOutOfOrder",
                    TRACK("{\"scale\": [{\"time\": 0.5, \"value\": [1, 1, 1]}, {\"time\": 0.25, \"value\": "
                          "[1, 1, 1]}]}"),
                    "/clips/0/tracks/Hips~1Spine/scale/1/time",
                    "expected a time after the previous key's (0.5), found number 0.25"},
        BadClipCase{"KeyPastTheGivenLength",
                    CLIP("\"length\": 1, \"tracks\": {\"Hips\": {\"position\": [{\"time\": 1.5, \"value\": "
                         "[0, 0, 0]}]}}"),
                    "/clips/0/tracks/Hips/position/0/time",
                    "expected a time within the clip's length (1), found number 1.5"},
        BadClipCase{"ValueOfTwo", TRACK("{\"position\": [{\"time\": 0, \"value\": [1, 2]}]}"),
                    "/clips/0/tracks/Hips~1Spine/position/0/value",
                    "expected an array of 3 numbers, found array of 2"},
        BadClipCase{"ValueNotNumber", TRACK("{\"position\": [{\"time\": 0, \"value\": [1, \"2\", 3]}]}"),
                    "/clips/0/tracks/Hips~1Spine/position/0/value/1",
                    "expected a number, found string \"2\""},
        BadClipCase{"MissingValue", TRACK("{\"scale\": [{\"time\": 0}]}"),
                    "/clips/0/tracks/Hips~1Spine/scale/0/value",
                    "expected an array of 3 numbers, found nothing"},
        BadClipCase{"StepNotBool", TRACK("{\"scale\": [{\"time\": 0, \"value\": [1, 1, 1], \"step\": 1}]}"),
                    "/clips/0/tracks/Hips~1Spine/scale/0/step", "expected true or false, found number 1"},
        BadClipCase{"UnknownKeyField", TRACK("{\"position\": [{\"time\": 0, \"euler\": [0, 0, 0]}]}"),
                    "/clips/0/tracks/Hips~1Spine/position/0/euler",
                    "expected one of time, step, value; found key 'euler'"},
        BadClipCase{"RotationWithoutValue", TRACK("{\"rotation\": [{\"time\": 0}]}"),
                    "/clips/0/tracks/Hips~1Spine/rotation/0",
                    "expected either \"euler\" (3 numbers, degrees) or \"quat\" (4 numbers x, y, z, w), "
                    "found neither"},
        BadClipCase{
            "RotationWithBoth",
            TRACK("{\"rotation\": [{\"time\": 0, \"euler\": [0, 0, 0], \"quat\": [0, 0, 0, 1]}]}"),
            "/clips/0/tracks/Hips~1Spine/rotation/0",
            "expected either \"euler\" (3 numbers, degrees) or \"quat\" (4 numbers x, y, z, w), found both"},
        BadClipCase{"QuatOfThree", TRACK("{\"rotation\": [{\"time\": 0, \"quat\": [0, 0, 1]}]}"),
                    "/clips/0/tracks/Hips~1Spine/rotation/0/quat",
                    "expected an array of 4 numbers, found array of 3"},
        BadClipCase{"ZeroQuat", TRACK("{\"rotation\": [{\"time\": 0, \"quat\": [0, 0, 0, 0]}]}"),
                    "/clips/0/tracks/Hips~1Spine/rotation/0/quat",
                    "expected a non-zero quaternion, found array of 4"},
        BadClipCase{"HugeNumber", TRACK("{\"position\": [{\"time\": 0, \"value\": [1e300, 0, 0]}]}"),
                    "/clips/0/tracks/Hips~1Spine/position/0/value/0",
                    "expected a number in float range, found number 1e+300"},
        BadClipCase{"TildeInBonePath", CLIP("\"tracks\": {\"a~b\": 1}"), "/clips/0/tracks/a~0b",
                    "expected an object with position, rotation or scale keys, found number 1"}),
    [](const auto& p) { return std::string(p.param.name); });

#undef TRACK
#undef CLIP

// ---- clips named from scene data --------------------------------------------------------------

class DataClipsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The scene text names the component type "Animation", so the type has to be registered before
    // build() runs.
    registerAnimTypes();
    // The log tail outlives a single test; clearing it keeps lines of earlier tests out of the
    // counts and searches below.
    log::clearTail();
    write("resources/Anims/Soldier.json", kSoldierClips);
    write("resources/Anims/Broken.json", "{\"clips\": [{\"name\": 3}]}");
  }
  void write(const std::string& rel, const std::string& text) { dir.write(rel, text); }
  // Builds one soldier from scene text and returns its Animation, or nullptr if building fails.
  // clipsJson is a complete JSON array. extraFields is pasted directly behind it, so it has to
  // start with a comma when it is not empty.
  Animation* build(const std::string& clipsJson, const std::string& extraFields = "") {
    // The nested children spell out Hips/Spine/RightArm/RightHand, the bone paths that the tracks
    // of kSoldierClips use.
    const std::string scene =
        R"({"objects": [{"name": "Soldier", "components": [{"type": "Animation", "fields": {"clips": )" +
        clipsJson + extraFields + R"(}}], "children": [{"name": "Hips", "children": [
          {"name": "Spine", "children": [{"name": "RightArm", "children": [{"name": "RightHand"}]}]}]}]}]})";
    std::vector<SceneObject*> roots;
    // A result that tests as true is an error here, so the function goes on only without one and
    // with at least one root object.
    if (res.buildFromText(scene, "arena.json", world.activeScene(), &roots) || roots.empty()) return nullptr;
    world.finishConstruction(*roots[0]);  // built objects stay inert until here
    return roots[0]->getComponent<Animation>();
  }

  // The order matters: res takes the folder's path and the world, and animations takes the world,
  // so both have to be declared after them. Destruction runs the other way round, and the world
  // outlives its users.
  test::TempDir dir;
  World world;
  Resources res{world, dir.path().string()};
  Animations animations{world};
};

TEST_F(DataClipsTest, ClipSetFromDataPlaysItsDefaultClip) {
  Animation* anim = build(R"(["Anims/Soldier"])", R"(, "defaultClip": "idle")");
  ASSERT_NE(anim, nullptr);
  ASSERT_EQ(anim->clipCount(), 3);
  EXPECT_EQ(anim->states()[0]->name(), "idle");
  EXPECT_EQ(anim->states()[2]->name(), "dead2");
  EXPECT_TRUE(anim->isPlaying("idle")) << "playAutomatically starts the default clip";
  // Ten steps of 0.05 s bring idle to 0.5 s, where the hips are halfway between 1 and 1.1. A lost
  // or doubled first step would move the result off 1.05.
  for (int i = 0; i < 10; ++i) world.tick(0.05);
  EXPECT_NEAR(anim->transform().find("Hips")->localPosition().y, 1.05f, 1e-5f);
}

TEST_F(DataClipsTest, OneClipOfASetAndPlayAutomaticallyOff) {
  // The part after the colon picks one clip out of the set, so the component gets just reload and
  // neither of the other two.
  Animation* anim =
      build(R"(["Anims/Soldier:reload"])", R"(, "defaultClip": "reload", "playAutomatically": false)");
  ASSERT_NE(anim, nullptr);
  ASSERT_EQ(anim->clipCount(), 1);
  EXPECT_FLOAT_EQ(anim->clipLength("reload"), 1.5f);
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_TRUE(anim->play()) << "an empty name plays the default clip";
  EXPECT_TRUE(anim->isPlaying("reload"));
}

TEST_F(DataClipsTest, CopiesShareTheParsedClips) {
  Animation* a = build(R"(["Anims/Soldier"])");
  Animation* b = build(R"(["Anims/Soldier"])");
  ASSERT_TRUE(a && b);
  // Compares addresses, not contents: both components refer to the same clip object. A change made
  // to a clip through one of them would show in the other too.
  EXPECT_EQ(&a->state("idle")->clip(), &b->state("idle")->clip()) << "a clip set file is parsed once";
  // Instantiating a live object has to keep that sharing as well, not only building from data.
  SceneObject& copy = world.instantiate(a->object());
  EXPECT_EQ(&copy.getComponent<Animation>()->state("reload")->clip(), &a->state("reload")->clip());
}

TEST_F(DataClipsTest, BadEntriesAreLoggedAndSkipped) {
  // Of the five entries only the last can be used. The broken file is listed twice on purpose, to
  // show that the second use does not log its error again.
  Animation* anim = build(
      R"(["Anims/Missing", "Anims/Broken", "Anims/Broken", "Anims/Soldier:shoot", "Anims/Soldier:dead2"])");
  ASSERT_NE(anim, nullptr);
  EXPECT_EQ(anim->clipCount(), 1);
  EXPECT_TRUE(
      log::contains("animation clips 'Anims/Missing': no clip set file 'Anims/Missing' (looked for "
                    "resources/Anims/Missing.json)"));
  const std::string broken = (dir.path() / "resources/Anims/Broken.json").string() +
                             ": /clips/0/name: expected a clip name (a non-empty string), found number 3";
  int brokenLines = 0;
  // Whole lines are compared, and each match adds 1 because the comparison result converts to a
  // number.
  for (const std::string& l : log::tail(50)) brokenLines += l == broken;
  EXPECT_EQ(brokenLines, 1) << "a broken file is reported once";
  // The file itself loads here, so the message names the file on disk and the clip that it lacks.
  EXPECT_TRUE(log::contains("animation clips 'Anims/Soldier:shoot': " +
                            (dir.path() / "resources/Anims/Soldier.json").string() + " has no clip 'shoot'"));
  // One step of the world checks that a component with skipped entries still updates.
  world.tick(0.1);
}

}  // namespace
}  // namespace dl
