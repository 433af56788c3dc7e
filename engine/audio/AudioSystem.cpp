/*
 * Maps sounds onto a fixed pool of voices, where slot i here is voice i in the mixer. A play
 * resolves its clip, finds a slot, computes mixer parameters from the source or the fixed point,
 * starts the mixer and logs the start. Once a frame, lateFrame pushes current parameters to the
 * mixer, lets time pass and frees finished slots. Between frames a finished voice can still be
 * marked active, so code that needs the truth also asks the mixer for its state.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Resources.h"

namespace dl {

namespace {

// The log is for checking recent plays; a long headless run keeps only the newest entries.
constexpr std::size_t kPlayLogCapacity = 4096;

}  // namespace

// Tries the back-ends from best to plainest: device, loopback, then the recording mixer, so a
// mixer is there whichever of the first two fails. The environment variable is read only when a
// device is asked for. A request for zero or fewer voices becomes one.
std::unique_ptr<AudioSystem> AudioSystem::create(World& world, Backend backend, AudioConfig config) {
  const int voices = std::max(config.voices, 1);
  if (backend == Backend::Device) {
    const char* env = std::getenv("DUSTLINE_AUDIO");
    if (env && std::string_view(env) == "null") {
      log::info("audio: DUSTLINE_AUDIO=null, using the null back-end");
      backend = Backend::Null;
    }
  }
  std::unique_ptr<Mixer> mixer;
  if (backend == Backend::Device) {
    mixer = openDeviceMixer(voices);
    if (!mixer) {
      log::warn("audio: falling back to the null back-end");
      backend = Backend::Null;
    }
  }
  if (!mixer && config.nullMixes) mixer = openLoopbackMixer(voices);
  if (!mixer) mixer = makeRecordingMixer(voices);

  std::unique_ptr<AudioSystem> audio(new AudioSystem(world, backend, std::move(mixer)));
  world.addSystem(*audio);
  world.provide<AudioSystem>(audio.get());
  // Listeners that came alive before the system existed could not register themselves.
  for (AudioListener* l : world.findObjectsOfType<AudioListener>())
    if (l->isActiveAndEnabled()) audio->addListener(*l);
  return audio;
}

AudioSystem::AudioSystem(World& world, Backend backend, std::unique_ptr<Mixer> mixer)
    : world_(world), backend_(backend), mixer_(std::move(mixer)) {
  // The pool is sized by what the mixer reports, not by what was asked for, because both sides
  // share the same indices.
  voices_.resize(static_cast<std::size_t>(mixer_->voiceCount()));
  playLog_.reserve(kPlayLogCapacity);
  mixer_->setMasterGain(master_);
}

AudioSystem::~AudioSystem() {
  stopAll();
  world_.removeSystem(*this);
  // The service is withdrawn only if it is still this system; another one may have taken its place
  // since.
  if (world_.service<AudioSystem>() == this) world_.provide<AudioSystem>(nullptr);
}

bool AudioSystem::mixing() const {
  return mixer_->mixes();
}

const AudioClip* AudioSystem::loadClip(const std::string& path) {
  if (path.empty()) return nullptr;
  if (auto it = clips_.find(path); it != clips_.end()) return it->second.get();
  const Resources* resources = world_.service<Resources>();
  const std::optional<std::string> file = resources ? resources->resourceFile(path, {".wav"}) : std::nullopt;
  if (!file) {
    log::warn("audio clip '{}' not found", path);
    // The null entry remembers the failure, so later plays of this path neither search again nor
    // repeat the warning. addClip can still fill the slot.
    clips_.emplace(path, nullptr);
    return nullptr;
  }
  std::string why;
  std::unique_ptr<AudioClip> clip = AudioClip::fromWavFile(*file, path, &why);
  if (!clip) {
    log::warn("audio clip '{}' could not be read: {}", path, why);
    clips_.emplace(path, nullptr);
    return nullptr;
  }
  return addClip(std::move(clip));
}

const AudioClip* AudioSystem::addClip(std::unique_ptr<AudioClip> clip) {
  if (!clip) return nullptr;
  clip->system_ = this;
  // The handle is valid only in this mixer, which is why the owner is stored beside it. A clip
  // whose upload gives 0 is still cached, but playable() turns it down.
  clip->buffer_ = mixer_->upload(*clip);
  if (clip->buffer_ == 0) log::warn("audio clip '{}' could not be given to the mixer", clip->path());
  std::unique_ptr<AudioClip>& slot = clips_[clip->path()];
  // Voices hold plain pointers to clips, so the old clip is set aside rather than freed.
  if (slot) replaced_.push_back(std::move(slot));
  slot = std::move(clip);
  return slot.get();
}

void AudioSystem::setMasterVolume(float volume) {
  master_ = std::clamp(volume, 0.0f, 1.0f);
  mixer_->setMasterGain(master_);
}

void AudioSystem::playClipAtPoint(const std::string& clipPath, const Vec3& position, float volume) {
  playClipAtPoint(loadClip(clipPath), position, volume);
}

void AudioSystem::playClipAtPoint(const AudioClip* clip, const Vec3& position, float volume) {
  if (!playable(clip)) return;
  const int index = acquireVoice(*clip);
  if (index < 0) return;
  // With no owner and `owned` left false, paramsFor uses the stored point and lateFrame does not
  // take the voice for one whose source has gone.
  Voice v;
  v.oneShot = true;
  v.clip = clip;
  v.scale = std::max(volume, 0.0f);
  v.point = position;
  start(index, std::move(v), 0.0f);
}

void AudioSystem::stopAll() {
  for (std::size_t i = 0; i < voices_.size(); ++i) {
    if (!voices_[i].active) continue;
    mixer_->stop(static_cast<int>(i));
    release(static_cast<int>(i));
  }
}

int AudioSystem::activeVoiceCount() const {
  int n = 0;
  for (std::size_t i = 0; i < voices_.size(); ++i)
    if (voices_[i].active && mixer_->state(static_cast<int>(i)) != VoiceRun::Stopped) ++n;
  return n;
}

std::vector<VoiceInfo> AudioSystem::voices() const {
  std::vector<VoiceInfo> out;
  for (std::size_t i = 0; i < voices_.size(); ++i) {
    const Voice& v = voices_[i];
    const int index = static_cast<int>(i);
    const VoiceRun run = v.active ? mixer_->state(index) : VoiceRun::Stopped;
    if (run == VoiceRun::Stopped) continue;
    const VoiceParams p = paramsFor(v);
    VoiceInfo info;
    info.clip = v.clip->path();
    // The mixer receives the master volume separately, so a voice's gain leaves it out and it is
    // multiplied in for reporting.
    info.volume = p.gain * master_;
    info.spatial = p.spatialBlend > 0.0f;
    if (info.spatial) info.position = mixer_->position(index);
    info.oneShot = v.oneShot;
    info.loop = p.loop;
    info.paused = run == VoiceRun::Paused;
    info.time = mixer_->offset(index);
    info.source = v.owner.get();
    out.push_back(std::move(info));
  }
  return out;
}

float AudioSystem::mixPeak(int channel) const {
  return mixer_->peak(channel);
}

void AudioSystem::resetMixPeak() {
  mixer_->resetPeak();
}

std::int64_t AudioSystem::mixedFrames() const {
  return mixer_->mixedFrames();
}

void AudioSystem::lateFrame(World& world) {
  updateListener();
  for (std::size_t i = 0; i < voices_.size(); ++i) {
    Voice& v = voices_[i];
    if (!v.active) continue;
    const int index = static_cast<int>(i);
    if (v.owned && !v.owner) {
      // The source went without turning off (freed under construction); its sounds go too.
      mixer_->stop(index);
      release(index);
      continue;
    }
    mixer_->apply(index, paramsFor(v));
  }
  // Time passes after the listener and voices are updated, so this step is mixed with this frame's
  // values. The sweep follows, so voices that end during the step are freed at once.
  mixer_->advance(world.time().unscaledDeltaTime);
  for (std::size_t i = 0; i < voices_.size(); ++i)
    if (voices_[i].active && mixer_->state(static_cast<int>(i)) == VoiceRun::Stopped)
      release(static_cast<int>(i));
}

void AudioSystem::playFromSource(AudioSource& source, const AudioClip* clip, bool oneShot, float scale,
                                 float startAt) {
  int index = -1;
  // The own clip is stopped before the new one is checked, so playing a missing clip still
  // silences the old one. The slot it frees is reused, which lets a replay succeed in a full pool
  // without stealing a one-shot.
  if (!oneShot) {
    index = mainVoice(source);
    if (index >= 0) {
      mixer_->stop(index);
      release(index);
    }
  }
  if (!playable(clip)) return;
  if (index < 0) index = acquireVoice(*clip);
  if (index < 0) return;
  Voice v;
  v.oneShot = oneShot;
  v.owned = true;
  v.owner = Ref<AudioSource>(&source);
  v.clip = clip;
  v.scale = oneShot ? std::max(scale, 0.0f) : 1.0f;
  start(index, std::move(v), startAt);
}

void AudioSystem::stopSource(const AudioSource& source) {
  for (std::size_t i = 0; i < voices_.size(); ++i) {
    // Point one-shots have a null owner and so never match a source.
    if (!voices_[i].active || voices_[i].owner.get() != &source) continue;
    mixer_->stop(static_cast<int>(i));
    release(static_cast<int>(i));
  }
}

void AudioSystem::pauseSource(const AudioSource& source) {
  for (std::size_t i = 0; i < voices_.size(); ++i)
    if (voices_[i].active && voices_[i].owner.get() == &source) mixer_->pause(static_cast<int>(i));
}

void AudioSystem::resumeSource(const AudioSource& source) {
  for (std::size_t i = 0; i < voices_.size(); ++i)
    if (voices_[i].active && voices_[i].owner.get() == &source) mixer_->resume(static_cast<int>(i));
}

bool AudioSystem::sourcePlaying(const AudioSource& source) const {
  for (std::size_t i = 0; i < voices_.size(); ++i)
    if (voices_[i].active && voices_[i].owner.get() == &source &&
        mixer_->state(static_cast<int>(i)) == VoiceRun::Playing)
      return true;
  return false;
}

float AudioSystem::sourceTime(const AudioSource& source) const {
  const int index = mainVoice(source);
  return index < 0 ? 0.0f : mixer_->offset(index);
}

bool AudioSystem::seekSource(const AudioSource& source, float seconds) {
  const int index = mainVoice(source);
  if (index < 0 || mixer_->state(index) == VoiceRun::Stopped) return false;
  const float length = voices_[static_cast<std::size_t>(index)].clip->length();
  // A time outside the clip goes to the start: in a 2 s clip, both -1 and 2.0 become 0. That still
  // counts as done, so the source does not keep the time for its next play.
  mixer_->seek(index, seconds >= 0.0f && seconds < length ? seconds : 0.0f);
  return true;
}

void AudioSystem::addListener(AudioListener& listener) {
  // Removing first keeps a listener in the list once and moves it to the back, the place
  // updateListener reads.
  removeListener(listener);
  listeners_.push_back(&listener);
}

void AudioSystem::removeListener(AudioListener& listener) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), &listener), listeners_.end());
}

bool AudioSystem::playable(const AudioClip* clip) const {
  if (!clip) return false;
  if (clip->system_ != this) {
    log::warn("audio clip '{}' was not loaded by this audio system; not played", clip->path());
    return false;
  }
  return clip->buffer_ > 0;
}

// Takes the first slot that is empty or finished, otherwise steals the one-shot with the lowest
// serial, paused ones included. With an own clip at serial 3 and one-shots at 9 and 5, the
// one-shot at 5 goes. Own clips are never stolen, so the result is -1 when they fill the pool.
int AudioSystem::acquireVoice(const AudioClip& clip) {
  int oldest = -1;
  for (std::size_t i = 0; i < voices_.size(); ++i) {
    const int index = static_cast<int>(i);
    const Voice& v = voices_[i];
    if (!v.active || mixer_->state(index) == VoiceRun::Stopped) {
      release(index);
      return index;
    }
    if (v.oneShot && (oldest < 0 || v.serial < voices_[static_cast<std::size_t>(oldest)].serial))
      oldest = index;
  }
  if (oldest >= 0) {
    mixer_->stop(oldest);
    release(oldest);
    return oldest;
  }
  log::debug("audio: all {} voices hold sources' own clips; '{}' not played", voices_.size(), clip.path());
  return -1;
}

// The mixer is not asked here, so an own clip that has just finished still counts until its slot
// is released.
int AudioSystem::mainVoice(const AudioSource& source) const {
  for (std::size_t i = 0; i < voices_.size(); ++i) {
    const Voice& v = voices_[i];
    if (v.active && !v.oneShot && v.owner.get() == &source) return static_cast<int>(i);
  }
  return -1;
}

void AudioSystem::start(int index, Voice voice, float startAt) {
  voice.active = true;
  voice.serial = nextSerial_++;
  Voice& v = voices_[static_cast<std::size_t>(index)];
  v = std::move(voice);
  const VoiceParams p = paramsFor(v);
  // A start time at or past the clip's end falls back to 0, so the sound plays from its beginning.
  const float at = startAt > 0.0f && startAt < v.clip->length() ? startAt : 0.0f;
  mixer_->start(index, v.clip->buffer_, p, at);
  record(v, p);
}

void AudioSystem::release(int index) {
  voices_[static_cast<std::size_t>(index)] = Voice{};
}

VoiceParams AudioSystem::paramsFor(const Voice& voice) const {
  VoiceParams p;
  if (const AudioSource* s = voice.owner.get()) {
    // Volume is clamped before scaling, so a one-shot can exceed 1: volume 1.5 with scale 2 gives
    // 1 x 2 = 2.
    p.gain = s->mute ? 0.0f : std::clamp(s->volume, 0.0f, 1.0f) * voice.scale;
    p.pitch = s->pitch;
    p.loop = !voice.oneShot && s->loop;
    p.spatialBlend = std::clamp(s->spatialBlend, 0.0f, 1.0f);
    if (p.spatialBlend > 0.0f) p.position = s->transform().position();
    p.minDistance = s->minDistance;
    p.maxDistance = s->maxDistance;
    p.rolloff = s->rolloffMode;
  } else {
    // Distances and rolloff keep the VoiceParams defaults, as does the pitch of 1.
    p.gain = voice.scale;
    p.spatialBlend = 1.0f;
    p.position = voice.point;
  }
  return p;
}

void AudioSystem::record(const Voice& voice, const VoiceParams& params) {
  // Half the log goes at once, so the costly shift is rare: at 4096 entries the oldest 2048 are
  // dropped, and this start makes 2049.
  if (playLog_.size() >= kPlayLogCapacity)
    playLog_.erase(playLog_.begin(), playLog_.begin() + static_cast<std::ptrdiff_t>(kPlayLogCapacity / 2));
  PlayRecord r;
  r.clip = voice.clip->path();
  r.volume = params.gain * master_;
  r.spatial = params.spatialBlend > 0.0f;
  r.position = r.spatial ? params.position : Vec3(0.0f);
  r.time = world_.time().time;
  r.oneShot = voice.oneShot;
  r.loop = params.loop;
  playLog_.push_back(std::move(r));
}

void AudioSystem::updateListener() {
  if (listeners_.empty()) {
    mixer_->setListener(Vec3(0.0f), kForward, kUp);
    return;
  }
  const Transform& t = listeners_.back()->transform();
  mixer_->setListener(t.position(), t.forward(), t.up());
}

}  // namespace dl
