// The sound player: temporary sounds, the voice chain, and switching all audio off and on.
#include "game/ui/BKMusic.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/platform/DeviceClock.h"
#include "engine/prefs/PrefStore.h"
#include "game/GameTypes.h"
#include "game/economy/BrawnManager.h"

namespace game {
namespace {

class BKMusicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerGameTypes();
    dl::registerAudioTypes();
    // The manager is a singleton, so one left by an earlier test is dropped before this fixture's
    // prefs and clock are handed over.
    BrawnManager::ResetInstance();
    BrawnManager::UseServices(prefs, clock);
    res.addResourceFolder(DUSTLINE_GENERATED_DIR "/resources");
    audio = dl::AudioSystem::create(world, dl::AudioBackend::Null);
    player = &world.createObject("BKMusic").addComponent<BKMusic>();
    player->talkVoiceRes = {"Voice1", "Voice2", "Voice3", "Voice4"};
  }
  // The player is destroyed first, and the zero-length tick completes that while the audio system
  // still exists. The manager is reset last because it was given prefs and clock, which die with
  // the fixture.
  void TearDown() override {
    world.destroy(player->object());
    world.tick(0.0);
    audio.reset();
    BrawnManager::ResetInstance();
  }
  // Rounds up to whole 0.05 s steps: run(1.1) ticks at least 22 times.
  void run(double seconds) {
    for (double t = 0; t < seconds; t += 0.05) world.tick(0.05);
  }

  dl::PrefStore prefs{""};
  dl::DeviceClock clock = dl::DeviceClock::virtualAt(0);
  dl::World world;
  dl::Resources res{world, DUSTLINE_ASSET_DIR};
  std::unique_ptr<dl::AudioSystem> audio;
  BKMusic* player = nullptr;
};

TEST_F(BKMusicTest, StartTurnsAudioOnAndSurvivesSceneLoads) {
  EXPECT_EQ(BKMusic::Instance(), player);
  // The fallback of -1 tells a missing key from a stored 0 or 1.
  EXPECT_FLOAT_EQ(prefs.getFloat("GameSoundValue", -1), 1.0f);
  EXPECT_FLOAT_EQ(prefs.getFloat("GameMusicValue", -1), 1.0f);
  EXPECT_EQ(player->object().scene(), &world.persistentScene());
}

TEST_F(BKMusicTest, PlaySoundMakesATaggedObjectThatGoesAfterASecond) {
  player->PlaySound("Sounds/Button");
  world.tick(0.05);
  ASSERT_EQ(world.findAllWithTag("TempSounds").size(), 1u);
  EXPECT_EQ(world.findAllWithTag("TempSounds")[0]->name(), "SoundTempObj");
  ASSERT_FALSE(audio->playLog().empty());
  EXPECT_EQ(audio->playLog().back().clip, "Sounds/Button");
  EXPECT_FLOAT_EQ(audio->playLog().back().volume, 1.0f);
  // Together with the tick above this makes at least 1.15 s, past the one-second life.
  run(1.1);
  EXPECT_TRUE(world.findAllWithTag("TempSounds").empty());
}

TEST_F(BKMusicTest, MissingClipStillGoesAway) {
  player->PlaySound("Sounds/NoSuchSound", 0.5f);
  // The object is gone by 0.7 s, so its removal must not wait for a clip to be found and played.
  run(0.7);
  EXPECT_TRUE(world.findAllWithTag("TempSounds").empty());
}

TEST_F(BKMusicTest, StopSoundsSilencesAndStoresOffThenOpenSoundsTurnsOn) {
  player->StopSounds();
  EXPECT_FLOAT_EQ(audio->masterVolume(), 0.0f);
  EXPECT_FLOAT_EQ(BrawnManager::Instance().SoundValue(), 0.0f);
  EXPECT_FLOAT_EQ(prefs.getFloat("GameMusicValue", -1), 0.0f);
  // A sound played while audio is off still reaches the play log, with volume 0, instead of being
  // skipped.
  player->PlaySound("Sounds/Button");
  world.tick(0.05);
  EXPECT_FLOAT_EQ(audio->playLog().back().volume, 0.0f);
  player->OpenSounds();
  EXPECT_FLOAT_EQ(audio->masterVolume(), 1.0f);
  EXPECT_FLOAT_EQ(prefs.getFloat("GameSoundValue", -1), 1.0f);
}

TEST_F(BKMusicTest, VoiceLinesFollowEachOtherUntilCleared) {
  player->PlayVoice();
  run(12.0);
  std::size_t voices = 0;
  // rfind at position 0 can match only at the start, so this is a prefix test whose bool adds 0 or
  // 1.
  for (const auto& p : audio->playLog()) voices += p.clip.rfind("Sounds/Voice", 0) == 0;
  EXPECT_GE(voices, 3u) << "a chain, not a single line";
  player->ClaerVoice();
  world.tick(0.05);
  EXPECT_TRUE(world.findAllWithTag("TempSounds").empty());
  const std::size_t before = audio->playLog().size();
  // Three lines in 12 s means about one every 4 s, so 6 s is long enough for a surviving chain to
  // show itself.
  run(6.0);
  EXPECT_EQ(audio->playLog().size(), before) << "nothing more after clearing";
}

}  // namespace
}  // namespace game
