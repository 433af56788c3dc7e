/*
 * Plays three kinds of audio: short sounds on temporary objects, button sounds on pre-placed
 * sources, and music on one lasting source. Volumes come from BrawnManager at the moment a sound
 * starts. Voice chains are built from the same temporary objects as short sounds, so clearing
 * voices by tag removes both.
 */
#include "game/ui/BKMusic.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/base/Tags.h"
#include "game/economy/BrawnManager.h"

namespace game {

DL_REGISTER_COMPONENT(BKMusic, dl::Behaviour) {
  t.field("bgmSource", &BKMusic::bgmSource);
  t.field("BtnSources", &BKMusic::BtnSources);
  t.field("talkVoiceRes", &BKMusic::talkVoiceRes);
  // PlaySound and PlayVoice are overloaded; the casts pick the version a message reaches.
  t.message("PlaySound", static_cast<void (BKMusic::*)(const std::string&)>(&BKMusic::PlaySound));
  t.message("PlayMusic", &BKMusic::PlayMusic);
  t.message("PlayVoice", static_cast<void (BKMusic::*)()>(&BKMusic::PlayVoice));
  t.message("ClaerVoice", &BKMusic::ClaerVoice);
  t.message("StopSounds", &BKMusic::StopSounds);
  t.message("OpenSounds", &BKMusic::OpenSounds);
}

void BKMusic::onCreate() {
  // A later copy takes over; the earlier one stays alive (scenes bind to either).
  instance = this;
  BrawnManager::Instance().SetSoundValue(1.0f);
  BrawnManager::Instance().SetMusicValue(1.0f);
  world().dontDestroyOnLoad(object());
}

void BKMusic::onDestroy() {
  // An earlier copy going away must not clear the pointer of the one that took over.
  if (instance == this) instance = nullptr;
}

dl::SceneObject& BKMusic::makeTempSound(const std::string& res) {
  // Built inactive so the source starts with its clip and volume already set.
  dl::SceneObject& o = world().createObject("SoundTempObj");
  o.setActive(false);
  o.setTag(std::string(tags::kTempSounds));
  auto& source = o.addComponent<dl::AudioSource>();
  source.playOnAwake = false;
  source.clip = res;
  source.volume = BrawnManager::Instance().SoundValue();
  o.setActive(true);
  source.play();
  return o;
}

void BKMusic::PlaySound(const std::string& res) {
  PlaySound(res, 1.0f);
}

// The object lives for desTime however long its clip is, so a longer clip needs a larger value.
void BKMusic::PlaySound(const std::string& res, float desTime) {
  world().destroy(makeTempSound(res), desTime);
}

void BKMusic::PlaySound(int num) {
  if (num < 0 || num >= static_cast<int>(BtnSources.size()) || !BtnSources[static_cast<std::size_t>(num)]) {
    dl::log::warn("BKMusic: no sound source {}", num);
    return;
  }
  auto* s = BtnSources[static_cast<std::size_t>(num)]->getComponent<dl::AudioSource>();
  if (!s) return;
  // Rewinding makes a repeated press start the sound from its beginning.
  s->pause();
  s->setTime(0.0f);
  s->volume = BrawnManager::Instance().SoundValue();
  s->mute = false;
  s->loop = false;
  s->play();
}

void BKMusic::PlayMusic(const std::string& res) {
  if (!bgmSource) {
    dl::log::warn("BKMusic: no music source");
    return;
  }
  bgmSource->pause();
  bgmSource->setTime(0.0f);
  bgmSource->volume = BrawnManager::Instance().MusicValue();
  bgmSource->mute = false;
  bgmSource->clip = res;
  bgmSource->play();
  // Logs only the part after the last slash: "Sounds/Win" gives "Win".
  const std::size_t slash = res.rfind('/');
  dl::log::info("播放音乐{}", slash == std::string::npos ? res : res.substr(slash + 1));
}

void BKMusic::PlayVoice() {
  std::vector<std::string> clips;
  // The first four names are the chain's lines.
  for (std::size_t i = 0; i < talkVoiceRes.size() && i < 4; ++i) clips.push_back("Sounds/" + talkVoiceRes[i]);
  PlayVoice(clips);
}

void BKMusic::PlayVoice(const std::vector<std::string>& audioClips) {
  if (audioClips.empty()) return;
  // Cleared before the routine starts, since the chain tests it right after making its first line
  // and would end on a flag left by ClaerVoice.
  isStopVoice = false;
  startRoutine(voiceChain(audioClips));
}

// The list is taken by value so that it lives in the coroutine; PlayVoice's local vector is gone
// when the chain resumes. It must not be empty, or the upper index would be -1.
dl::Routine BKMusic::voiceChain(std::vector<std::string> clips) {
  for (;;) {
    const std::string& res =
        clips[static_cast<std::size_t>(dl::Random::range(0, static_cast<int>(clips.size()) - 1))];
    dl::SceneObject& line = makeTempSound(res);
    if (isStopVoice) {
      world().destroy(line);
      co_return;
    }
    // The wait before the next line; one second is used when the clip cannot be loaded.
    float length = 1.0f;
    if (auto* audio = world().service<dl::AudioSystem>())
      if (const dl::AudioClip* c = audio->loadClip(res)) length = c->length();
    co_await dl::waitSeconds(length);
    world().destroy(line, 1.0f);
  }
}

void BKMusic::ClaerVoice() {
  // Stopped first, because voiceChain holds a reference to its line across the wait and must not
  // resume after that line is destroyed below.
  stopAllRoutines();
  isStopVoice = true;
  for (dl::SceneObject* o : world().findAllWithTag(tags::kTempSounds)) world().destroy(*o);
}

// The music source is silenced through the master volume, not stopped. The voice chain does end,
// and OpenSounds does not start it again.
void BKMusic::StopSounds() {
  if (auto* audio = world().service<dl::AudioSystem>()) audio->setMasterVolume(0.0f);
  BrawnManager::Instance().SetMusicValue(0.0f);
  BrawnManager::Instance().SetSoundValue(0.0f);
  ClaerVoice();
}

void BKMusic::OpenSounds() {
  if (auto* audio = world().service<dl::AudioSystem>()) audio->setMasterVolume(1.0f);
  BrawnManager::Instance().SetMusicValue(1.0f);
  BrawnManager::Instance().SetSoundValue(1.0f);
}

}  // namespace game
