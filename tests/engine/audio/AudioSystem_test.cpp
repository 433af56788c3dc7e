// The audio system on the null back-end, both with the loopback mix (OpenAL really renders)
// and record-only: what the play log says was played, when sounds end, how sources follow
// their objects, and that nothing breaks when a clip is missing.
#include "engine/audio/AudioSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace dl {
namespace {

// true: the loopback mix; false: record only.
class AudioBackends : public ::testing::TestWithParam<bool> {
 protected:
  // The log outlives a single test, so its tail is cleared lest a check match a line from an
  // earlier one. The tone lengths matter: the tests time their runs against 0.5 and 2 seconds.
  void SetUp() override {
    log::clearTail();
    env = std::make_unique<test::AudioWorld>(GetParam());
    env->writeTone("Sounds/Beep", 0.5);
    env->writeTone("Sounds/Other", 0.5);
    env->writeTone("Sounds/Long", 2.0);
  }
  void TearDown() override { env.reset(); }

  AudioSystem& audio() { return *env->audio; }
  // Needs at least one recorded play, since back() on an empty log is undefined.
  const PlayRecord& lastPlay() { return audio().playLog().back(); }

  // Held by pointer so that a test can swap in a world with fewer voices.
  std::unique_ptr<test::AudioWorld> env;
};

INSTANTIATE_TEST_SUITE_P(Null, AudioBackends, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& p) {
                           // Names each run after its mode, so a failure tells which one broke.
                           return std::string(p.param ? "Mixing" : "RecordOnly");
                         });

TEST_P(AudioBackends, NullBackendMixesExactlyWhenAsked) {
  EXPECT_EQ(audio().backend(), AudioBackend::Null);
  EXPECT_EQ(audio().mixing(), GetParam());
}

TEST(AudioLoopback, OffersOpenAlNoOutputSoNoSoundServerIsProbed) {
  // Making the mixing system comes first, because the variable is checked for the value it has
  // afterwards. OpenAL Soft reads it to choose its output drivers.
  test::AudioWorld mixing(true);
  ASSERT_TRUE(mixing.audio->mixing());
  const char* drivers = std::getenv("ALSOFT_DRIVERS");
  ASSERT_NE(drivers, nullptr);
  EXPECT_STREQ(drivers, "null");
}

struct VolumeCase {
  float volume, scale, master;
  bool mute;
  float expected;
};

// The product is held between 0 and 1: a scale of 2 with master 0.25 gives 0.5, volume 1.5 comes
// out as 1, and a master of -1 gives silence. Mute gives 0 whatever the rest.
TEST_P(AudioBackends, OneShotVolumeIsScaleTimesSourceVolumeTimesMaster) {
  const VolumeCase cases[] = {
      {1.0f, 1.0f, 1.0f, false, 1.0f},  {0.5f, 0.5f, 1.0f, false, 0.25f}, {0.8f, 1.0f, 0.5f, false, 0.4f},
      {1.0f, 2.0f, 0.25f, false, 0.5f}, {1.5f, 1.0f, 1.0f, false, 1.0f},  {1.0f, 1.0f, -1.0f, false, 0.0f},
      {1.0f, 1.0f, 1.0f, true, 0.0f},
  };
  AudioSource& s = env->makeSource("");
  for (const VolumeCase& c : cases) {
    s.volume = c.volume;
    s.mute = c.mute;
    // Set before the shot, because the play log keeps the volume the sound started with.
    audio().setMasterVolume(c.master);
    s.playOneShot("Sounds/Beep", c.scale);
    ASSERT_FALSE(audio().playLog().empty());
    EXPECT_FLOAT_EQ(lastPlay().volume, c.expected)
        << "volume " << c.volume << " scale " << c.scale << " master " << c.master << " mute " << c.mute;
    EXPECT_EQ(lastPlay().clip, "Sounds/Beep");
    EXPECT_TRUE(lastPlay().oneShot);
    EXPECT_FALSE(lastPlay().spatial);
  }
}

TEST_P(AudioBackends, PlayRecordsTheOwnClipWithLoopAndGameTime) {
  // Moves the clock off zero first, so a record that left its time unset could not pass.
  env->run(0.3);
  AudioSource& s = env->makeSource("Sounds/Long");
  s.loop = true;
  s.volume = 0.5f;
  s.play();
  ASSERT_EQ(audio().playLog().size(), 1u);
  EXPECT_FALSE(lastPlay().oneShot);
  EXPECT_TRUE(lastPlay().loop);
  EXPECT_FLOAT_EQ(lastPlay().volume, 0.5f);
  EXPECT_DOUBLE_EQ(lastPlay().time, env->world.time().time);
  EXPECT_GT(lastPlay().time, 0.25);
}

TEST_P(AudioBackends, MasterVolumeZeroSilencesEverything) {
  AudioSource& s = env->makeSource("Sounds/Long");
  s.loop = true;
  s.play();
  env->run(0.2);
  // Record-only mode renders nothing, so there is a peak to measure only when mixing.
  if (audio().mixing()) {
    EXPECT_GT(audio().mixPeak(), 0.1f) << "at full volume the tone is heard";
  }

  audio().setMasterVolume(0.0f);
  env->run(0.05);  // OpenAL fades a gain change over a few milliseconds rather than click
  // Cleared after the fade, so the next reading covers only the time when silence is due.
  audio().resetMixPeak();
  env->run(0.2);
  EXPECT_EQ(audio().mixPeak(), 0.0f) << "an already playing sound falls silent";
  s.playOneShot("Sounds/Beep");
  audio().playClipAtPoint("Sounds/Beep", Vec3(0.0f, 0.0f, 2.0f));
  env->run(0.2);
  EXPECT_EQ(audio().mixPeak(), 0.0f) << "new sounds are silent too";
  // Entry 0 is the loop that started at full volume, and its record keeps that; the entries after
  // it were made at master 0.
  for (std::size_t i = 1; i < audio().playLog().size(); ++i) EXPECT_EQ(audio().playLog()[i].volume, 0.0f);
  EXPECT_TRUE(s.isPlaying()) << "silenced, not stopped";
}

struct MissingCase {
  const char* name;
  const char* path;
  const char* fileContent;  // nullptr: no file at all
  // Null when only the start of the message is fixed; the test then looks for that start instead.
  const char* logLine;
};

TEST_P(AudioBackends, MissingOrBrokenClipIsLoggedAndPlaysNothing) {
  const MissingCase cases[] = {
      {"missing", "Sounds/Nope", nullptr, "audio clip 'Sounds/Nope' not found"},
      {"broken", "Sounds/Garbage", "definitely not a wav", nullptr},
  };
  for (const MissingCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Otherwise lines from the case before could satisfy this one.
    log::clearTail();
    if (c.fileContent)
      test::writeFile(env->dir.file(std::string("resources/") + c.path + ".wav"), c.fileContent);
    AudioSource& s = env->makeSource(c.path);
    // Tries all three ways to start a sound, and none may leave a record or a voice.
    s.play();
    s.playOneShot(c.path);
    audio().playClipAtPoint(c.path, Vec3(1.0f));
    env->run(0.1);
    if (c.logLine) {
      EXPECT_TRUE(log::contains(c.logLine));
    } else {
      bool found = false;
      // A reverse search from position 0 can match only at the start of the line, so this is a
      // prefix test that leaves the rest of the message open.
      for (const std::string& line : log::tail(20))
        found |= line.rfind(std::string("audio clip '") + c.path + "' could not be read", 0) == 0;
      EXPECT_TRUE(found) << "a broken file names the clip";
    }
    EXPECT_TRUE(audio().playLog().empty());
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(audio().activeVoiceCount(), 0);
    EXPECT_EQ(s.loadedClip(), nullptr);
  }
}

TEST_P(AudioBackends, SpatialSourceFollowsItsObject) {
  AudioSource& s = env->makeSource("Sounds/Long", Vec3(1.0f, 2.0f, 3.0f));
  s.spatialBlend = 1.0f;
  s.loop = true;
  s.play();
  EXPECT_TRUE(lastPlay().spatial);
  EXPECT_EQ(lastPlay().position, Vec3(1.0f, 2.0f, 3.0f));

  s.transform().setPosition(Vec3(-4.0f, 0.5f, 9.0f));
  // A voice takes up its object's new place during a tick, so one must run between the move and
  // the reading.
  env->world.tick(0.02);
  std::vector<VoiceInfo> v = audio().voices();
  ASSERT_EQ(v.size(), 1u);
  EXPECT_TRUE(v[0].spatial);
  EXPECT_NEAR(v[0].position.x, -4.0f, 1e-4f);
  EXPECT_NEAR(v[0].position.y, 0.5f, 1e-4f);
  EXPECT_NEAR(v[0].position.z, 9.0f, 1e-4f);

  // Moving a parent moves the sound too.
  SceneObject& rig = env->world.createObject("rig");
  // Attached while the rig is at the origin, so the source stays at height 0.5 and lifting the rig
  // by 10 gives 10.5.
  s.transform().setParent(&rig.transform());
  rig.transform().setPosition(Vec3(0.0f, 10.0f, 0.0f));
  env->world.tick(0.02);
  v = audio().voices();
  ASSERT_EQ(v.size(), 1u);
  EXPECT_NEAR(v[0].position.y, 10.5f, 1e-4f);
}

TEST_P(AudioBackends, FlatSourceIsNotPlacedInSpace) {
  AudioSource& s = env->makeSource("Sounds/Long", Vec3(5.0f, 0.0f, 0.0f));
  s.play();
  EXPECT_FALSE(lastPlay().spatial);
  ASSERT_EQ(audio().voices().size(), 1u);
  EXPECT_FALSE(audio().voices()[0].spatial);
}

TEST_P(AudioBackends, LoopingClipPlaysOnUntilStopped) {
  AudioSource& s = env->makeSource("Sounds/Beep");
  s.loop = true;
  s.play();
  env->run(1.6);  // more than three times the clip
  EXPECT_TRUE(s.isPlaying());
  s.stop();
  EXPECT_FALSE(s.isPlaying()) << "stop is immediate";
  // Forgets the loop's own peak, so any sound measured from here on would be one that outlived the
  // stop.
  audio().resetMixPeak();
  env->run(0.2);
  EXPECT_EQ(audio().activeVoiceCount(), 0);
  EXPECT_EQ(audio().mixPeak(), 0.0f);
}

TEST_P(AudioBackends, ClipEndsAfterItsLengthOnTheWorldClock) {
  AudioSource& s = env->makeSource("Sounds/Beep");  // 0.5 s
  s.play();
  env->run(0.4);
  EXPECT_TRUE(s.isPlaying());
  // The margin allows for the position moving in whole frames.
  EXPECT_NEAR(s.time(), 0.4f, 0.03f);
  env->run(0.2);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(audio().activeVoiceCount(), 0) << "the voice goes back to the pool";
}

TEST_P(AudioBackends, SoundTimeRunsOnTheUnscaledClock) {
  AudioSource& s = env->makeSource("Sounds/Beep");
  s.play();
  env->world.setTimeScale(0.0f);
  // Longer than the 0.5 second clip, while scaled time stands still.
  env->run(0.6);
  EXPECT_FALSE(s.isPlaying()) << "a paused game does not pause sounds by itself";
}

TEST_P(AudioBackends, PauseHoldsThePlaceAndUnpauseResumes) {
  AudioSource& s = env->makeSource("Sounds/Beep");
  s.play();
  env->run(0.2);
  s.pause();
  EXPECT_FALSE(s.isPlaying());
  // Twice the clip's length, so a pause that let time run would have ended it.
  env->run(1.0);
  EXPECT_NEAR(s.time(), 0.2f, 0.03f);
  s.unPause();
  EXPECT_TRUE(s.isPlaying());
  // Adds up to 0.4 seconds played, still short of 0.5; the next run makes it 0.6. The paused
  // second counts for nothing.
  env->run(0.2);
  EXPECT_TRUE(s.isPlaying());
  env->run(0.2);
  EXPECT_FALSE(s.isPlaying());
}

TEST_P(AudioBackends, TimeSetBeforePlayIsWherePlayStarts) {
  AudioSource& s = env->makeSource("Sounds/Beep");
  s.setTime(0.3f);
  EXPECT_FLOAT_EQ(s.time(), 0.3f);
  s.play();
  EXPECT_NEAR(s.time(), 0.3f, 0.01f);
  // Starting at 0.3 leaves 0.2 of the 0.5 seconds, less than this run.
  env->run(0.3);
  EXPECT_FALSE(s.isPlaying()) << "only the remaining 0.2 s played";
  s.play();
  EXPECT_NEAR(s.time(), 0.0f, 0.01f) << "the start offset is used once";
}

TEST_P(AudioBackends, PlayRestartsTheOwnClipWhileOneShotsLayer) {
  AudioSource& s = env->makeSource("Sounds/Long");
  s.play();
  env->run(0.3);
  s.play();
  // The second play takes the place of the first instead of adding a voice. The two one-shots
  // below each need their own, which makes three.
  EXPECT_EQ(audio().activeVoiceCount(), 1);
  EXPECT_NEAR(s.time(), 0.0f, 0.01f);
  s.playOneShot("Sounds/Beep");
  s.playOneShot("Sounds/Beep");
  EXPECT_EQ(audio().activeVoiceCount(), 3);
  s.stop();
  EXPECT_EQ(audio().activeVoiceCount(), 0) << "stop ends the one-shots as well";
}

TEST_P(AudioBackends, OneShotKeepsTheSourcePlayingUntilItEnds) {
  AudioSource& s = env->makeSource("");
  s.playOneShot("Sounds/Beep");
  EXPECT_TRUE(s.isPlaying());
  env->run(0.6);
  EXPECT_FALSE(s.isPlaying());
}

TEST_P(AudioBackends, TurningTheSourceOffStopsItsSounds) {
  const char* ways[] = {"disable", "deactivate", "destroy"};
  for (const char* way : ways) {
    SCOPED_TRACE(way);
    AudioSource& s = env->makeSource("Sounds/Long");
    s.loop = true;
    s.play();
    s.playOneShot("Sounds/Beep");
    // Each pass must begin with just its own two voices, so this also shows that the way before
    // left none behind.
    ASSERT_EQ(audio().activeVoiceCount(), 2);
    const std::string w = way;
    if (w == "disable") s.setEnabled(false);
    if (w == "deactivate") s.object().setActive(false);
    if (w == "destroy") env->world.destroy(s.object());
    // Destruction takes effect at the end of a frame, so the voices are counted after a tick, for
    // all three ways alike.
    env->world.tick(0.02);
    EXPECT_EQ(audio().activeVoiceCount(), 0);
  }
}

TEST_P(AudioBackends, PlayOnAwakePlaysWhenTheSourceComesOn) {
  for (bool onAwake : {true, false}) {
    SCOPED_TRACE(onAwake);
    audio().clearPlayLog();
    SceneObject& o = env->world.createObject("jukebox");
    // Switched off before the component is added, so the clip and the flag can be set before the
    // source first comes on.
    o.setActive(false);
    AudioSource& s = o.addComponent<AudioSource>();
    s.clip = "Sounds/Long";
    s.playOnAwake = onAwake;
    o.setActive(true);
    // Checked without a tick, so the sound has to start within setActive itself.
    EXPECT_EQ(s.isPlaying(), onAwake);
    EXPECT_EQ(audio().playLog().size(), onAwake ? 1u : 0u);
    env->world.destroy(o);
    env->world.tick(0.02);
  }
}

TEST_P(AudioBackends, PlayingASourceThatIsOffIsIgnoredAndLogged) {
  AudioSource& s = env->makeSource("Sounds/Beep");
  s.setEnabled(false);
  s.play();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(audio().playLog().empty());
  EXPECT_TRUE(log::contains("audio source on '" + s.object().path() + "' is off; play ignored"));
}

TEST_P(AudioBackends, PlayClipAtPointIsA3DOneShotThere) {
  audio().setMasterVolume(0.5f);
  audio().playClipAtPoint("Sounds/Beep", Vec3(3.0f, 0.0f, -2.0f), 0.8f);
  ASSERT_EQ(audio().playLog().size(), 1u);
  EXPECT_TRUE(lastPlay().spatial);
  EXPECT_TRUE(lastPlay().oneShot);
  EXPECT_EQ(lastPlay().position, Vec3(3.0f, 0.0f, -2.0f));
  // Scale 0.8 times master 0.5.
  EXPECT_FLOAT_EQ(lastPlay().volume, 0.4f);
  env->run(0.6);
  EXPECT_EQ(audio().activeVoiceCount(), 0) << "the temporary voice is freed when the clip ends";
}

TEST_P(AudioBackends, OldestOneShotIsStolenWhenVoicesRunOut) {
  // Replaces the world from SetUp with one that has three voices. The new world has its own files,
  // so the tones must be written again.
  env = std::make_unique<test::AudioWorld>(GetParam(), 3);
  env->writeTone("Sounds/Beep", 0.5);
  env->writeTone("Sounds/Long", 2.0);
  for (int i = 1; i <= 4; ++i)
    audio().playClipAtPoint("Sounds/Beep", Vec3(static_cast<float>(i), 0.0f, 0.0f));
  std::vector<float> xs;
  for (const VoiceInfo& v : audio().voices()) xs.push_back(v.position.x);
  // The order in which voices are listed is not part of the check. The x position tells the shots
  // apart, and the one at 1 is gone.
  std::sort(xs.begin(), xs.end());
  EXPECT_EQ(xs, (std::vector<float>{2.0f, 3.0f, 4.0f})) << "the first one-shot made room";
}

TEST_P(AudioBackends, SourcesOwnClipsAreNeverStolen) {
  env = std::make_unique<test::AudioWorld>(GetParam(), 3);
  env->writeTone("Sounds/Beep", 0.5);
  env->writeTone("Sounds/Long", 2.0);
  std::vector<AudioSource*> sources;
  // Fills all three voices with loops that never end by themselves, so a one-shot could play only
  // by taking one.
  for (int i = 0; i < 3; ++i) {
    sources.push_back(&env->makeSource("Sounds/Long"));
    sources.back()->loop = true;
    sources.back()->play();
  }
  audio().playClipAtPoint("Sounds/Beep", Vec3(0.0f));
  for (AudioSource* s : sources) EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(audio().playLog().size(), 3u) << "the one-shot found no voice and did not play";
}

TEST_P(AudioBackends, ClipsMadeInMemoryPlayAndForeignClipsDoNot) {
  std::vector<std::int16_t> pcm(4410, 1000);
  // The system takes ownership and hands back a plain pointer; loading by name must then give that
  // same clip though no file exists.
  const AudioClip* made = audio().addClip(std::make_unique<AudioClip>("Sounds/Made", 1, pcm));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(audio().loadClip("Sounds/Made"), made);
  AudioSource& s = env->makeSource("Sounds/Made");
  s.play();
  EXPECT_TRUE(s.isPlaying());

  AudioClip stranger("Sounds/Stranger", 1, pcm);
  s.playOneShot(&stranger);
  // Still only the play of the made clip, so the refused one left no record.
  EXPECT_EQ(audio().playLog().size(), 1u);
  EXPECT_TRUE(log::contains("audio clip 'Sounds/Stranger' was not loaded by this audio system; not played"));
}

TEST_P(AudioBackends, SourcesOutliveTheSystemSafely) {
  AudioSource& s = env->makeSource("Sounds/Long");
  s.play();
  // Ends the system while the source still exists. From here play and stop must do nothing, and
  // removing the source must not reach for the system either.
  env->audio.reset();
  EXPECT_EQ(env->world.service<AudioSystem>(), nullptr);
  EXPECT_FALSE(s.isPlaying());
  s.play();
  s.stop();
  env->world.destroy(s.object());
  env->world.tick(0.02);
}

// The loopback mix: what OpenAL renders matches the documented rolloff and the listener's pose.
class AudioMix : public ::testing::Test {
 protected:
  void SetUp() override {
    env = std::make_unique<test::AudioWorld>(true);
    // A skip in SetUp keeps the test body from running, so heard() can count on a real mix.
    if (!env->audio->mixing()) GTEST_SKIP() << "OpenAL has no loopback rendering here";
    env->writeTone("Sounds/Long", 2.0);
  }

  // Peak of a looping tone heard from `position`, per side (-1 both).
  float heard(AudioSource& s, const Vec3& position, int channel = -1) {
    s.transform().setPosition(position);
    s.play();
    env->world.tick(0.05);  // settles the new position and gain
    // Drops whatever was heard before the source settled, such as the level at its earlier
    // position.
    env->audio->resetMixPeak();
    env->run(0.2);
    // Stopped so that the next measurement hears one sound alone.
    s.stop();
    return env->audio->mixPeak(channel);
  }

  std::unique_ptr<test::AudioWorld> env;
};

struct RolloffCase {
  Rolloff model;
  float minDistance, maxDistance, blend, distance;
};

TEST_F(AudioMix, DistanceRolloffFollowsTheModel) {
  const RolloffCase cases[] = {
      {Rolloff::Inverse, 1, 500, 1, 2},   {Rolloff::Inverse, 1, 500, 1, 4},
      {Rolloff::Inverse, 2, 500, 1, 8},   {Rolloff::Inverse, 1, 3, 1, 10},
      {Rolloff::Linear, 1, 11, 1, 6},     {Rolloff::Linear, 1, 11, 1, 11},
      {Rolloff::Linear, 1, 11, 0.5f, 11}, {Rolloff::Inverse, 1, 500, 0.5f, 3},
  };
  for (const RolloffCase& c : cases) {
    AudioSource& s = env->makeSource("Sounds/Long");
    s.loop = true;
    s.spatialBlend = c.blend;
    s.rolloffMode = c.model;
    s.minDistance = c.minDistance;
    s.maxDistance = c.maxDistance;
    // Measured at half the minimum distance, as the level without rolloff. Dividing by it cancels
    // the loudness of the tone itself, and keeping the source straight ahead keeps panning out of
    // the ratio.
    const float full = heard(s, Vec3(0.0f, 0.0f, c.minDistance * 0.5f));
    const float far = heard(s, Vec3(0.0f, 0.0f, c.distance));
    const float expected = rolloffGain(c.model, c.distance, c.minDistance, c.maxDistance, c.blend);
    ASSERT_GT(full, 0.05f);
    // An expected gain of 0.5 may be off by 0.035. The fixed 0.02 leaves some room even where the
    // expected gain is 0.
    EXPECT_NEAR(far / full, expected, 0.02f + 0.03f * expected)
        << (c.model == Rolloff::Linear ? "linear" : "inverse") << " min " << c.minDistance << " max "
        << c.maxDistance << " blend " << c.blend << " at " << c.distance;
    env->world.destroy(s.object());
  }
}

// The blend is left at its default, so 0 and 200 units away must sound alike.
TEST_F(AudioMix, FlatSourceIgnoresDistance) {
  AudioSource& s = env->makeSource("Sounds/Long");
  s.loop = true;
  const float atListener = heard(s, Vec3(0.0f));
  const float farAway = heard(s, Vec3(0.0f, 0.0f, 200.0f));
  EXPECT_NEAR(farAway, atListener, 0.01f);
}

TEST_F(AudioMix, SidesFollowTheListenersTransform) {
  SceneObject& camera = env->world.createObject("camera");
  camera.addComponent<AudioListener>();
  AudioSource& s = env->makeSource("Sounds/Long");
  s.loop = true;
  s.spatialBlend = 1.0f;
  const Vec3 right(5.0f, 0.0f, 0.0f);
  // Channel 1 is the right side and 0 the left. Asking for a factor of two allows for the far side
  // still hearing some of the tone.
  EXPECT_GT(heard(s, right, 1), 2.0f * heard(s, right, 0)) << "a source at +X is on the right";

  camera.transform().setEulerAngles(Vec3(0.0f, 180.0f, 0.0f));  // now facing -Z: +X is on the left
  EXPECT_GT(heard(s, right, 0), 2.0f * heard(s, right, 1));

  camera.transform().setEulerAngles(Vec3(0.0f));
  const float distant = heard(s, Vec3(0.0f, 0.0f, 20.0f));
  // The source stays at 20 while the gap shrinks from 20 to 1; a factor of 10 leaves a wide
  // margin.
  camera.transform().setPosition(Vec3(0.0f, 0.0f, 19.0f));
  EXPECT_GT(heard(s, Vec3(0.0f, 0.0f, 20.0f)), 10.0f * distant) << "the listener moved up to the source";
}

TEST_F(AudioMix, ListenerMadeBeforeTheSystemIsUsed) {
  SceneObject& camera = env->world.createObject("camera");
  camera.addComponent<AudioListener>();
  camera.transform().setPosition(Vec3(0.0f, 0.0f, 29.0f));
  // The first system must go before the second is made, so the new one meets a listener that was
  // there before it.
  env->audio.reset();
  env->audio = AudioSystem::create(env->world, AudioBackend::Null);
  AudioSource& s = env->makeSource("Sounds/Long");
  s.loop = true;
  s.spatialBlend = 1.0f;
  EXPECT_GT(heard(s, Vec3(0.0f, 0.0f, 30.0f)), 0.1f) << "1 m from the listener, not 30 m from the origin";
}

TEST(AudioBackendChoice, EnvironmentPicksTheNullBackend) {
  const char* old = std::getenv("DUSTLINE_AUDIO");
  // Copied because setenv may invalidate the pointer that getenv returned.
  const std::string saved = old ? old : "";
  setenv("DUSTLINE_AUDIO", "null", 1);
  log::clearTail();
  {
    World world;
    // Asks for a real device, so getting the null back-end shows that the variable wins over the
    // argument.
    auto audio = AudioSystem::create(world, AudioBackend::Device);
    EXPECT_EQ(audio->backend(), AudioBackend::Null);
    EXPECT_TRUE(log::contains("audio: DUSTLINE_AUDIO=null, using the null back-end"));
    EXPECT_EQ(world.service<AudioSystem>(), audio.get());
  }
  // Put back exactly, and unset if it was unset: the next test skips itself whenever the variable
  // exists.
  if (old)
    setenv("DUSTLINE_AUDIO", saved.c_str(), 1);
  else
    unsetenv("DUSTLINE_AUDIO");
}

TEST(AudioBackendChoice, DeviceBackendFallsBackToNullWhenNoDeviceOpens) {
  // With the variable set the choice is made before a device is tried, so the fallback would not
  // be reached.
  if (std::getenv("DUSTLINE_AUDIO")) GTEST_SKIP() << "the environment chooses the back-end";
  log::clearTail();
  World world;
  auto audio = AudioSystem::create(world, AudioBackend::Device);
  // The fallback can be seen only where opening a device fails.
  if (audio->backend() == AudioBackend::Device) GTEST_SKIP() << "this machine has an output device";
  EXPECT_TRUE(log::contains("audio: falling back to the null back-end"));
}

}  // namespace
}  // namespace dl
