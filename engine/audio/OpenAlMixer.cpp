// The OpenAL Soft mixer: a real output device, or the loopback device that renders into
// memory only when asked, so headless runs and tests mix real audio on the world clock.
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Log.h"

namespace dl {

namespace {

// Shared by the whole process: openDeviceMixer sets it and openLoopbackMixer reads it. It turns
// true even if the device then fails to open, since the attempt alone makes OpenAL pick its
// outputs.
bool openAlStarted = false;  // a device was asked for: OpenAL chose its outputs already

// Most frames rendered by one call in advance(). The chunk buffers hold twice as many values,
// because left and right are interleaved.
constexpr int kChunkFrames = 1024;

// OpenAL is right-handed with -Z forward; the engine looks down +Z.
void toAl(const Vec3& v, ALfloat out[3]) {
  // Negating z switches handedness, so (1, 2, 3) becomes (1, 2, -3). The flip suits positions and
  // directions alike, and fromAl() undoes it with the same negation.
  out[0] = v.x;
  out[1] = v.y;
  out[2] = -v.z;
}
Vec3 fromAl(const ALfloat v[3]) {
  return {v[0], v[1], -v[2]};
}

// Both models are the clamped kind, so a sound nearer than its minimum distance gets no louder.
ALenum alModel(Rolloff r) {
  return r == Rolloff::Linear ? AL_LINEAR_DISTANCE_CLAMPED : AL_INVERSE_DISTANCE_CLAMPED;
}

// A voice number indexes sources_ and applied_. A buffer handle is an index into buffers_ plus
// one, which leaves 0 free to mean failure. Callers must keep voices below voiceCount() and pass
// only handles that upload() returned. Methods that talk to OpenAL call bind() first, because
// another mixer may have made its own context current in between.
class OpenAlMixer final : public Mixer {
 public:
  // Takes over the device and the context, which the destructor releases. A null render means a
  // real device that keeps its own time.
  OpenAlMixer(ALCdevice* device, ALCcontext* context, LPALCRENDERSAMPLESSOFT render, bool floatOutput,
              int voices)
      : device_(device), context_(context), render_(render), floatOutput_(floatOutput) {
    bind();
    for (int i = 0; i < voices; ++i) {
      ALuint s = 0;
      // Clears any older error, so the check below speaks for this alGenSources call alone.
      // Sources are made one at a time: if 32 are asked for and the 21st fails, the mixer carries
      // on with 20 and voiceCount() says so.
      alGetError();
      alGenSources(1, &s);
      if (alGetError() != AL_NO_ERROR) break;
      sources_.push_back(s);
    }
    applied_.resize(sources_.size());
    // Forces the defaults out once, so that applied_ agrees with the sources before apply() starts
    // comparing against it.
    for (std::size_t i = 0; i < sources_.size(); ++i) applyParams(static_cast<int>(i), applied_[i], true);
    if (alIsExtensionPresent("AL_EXT_source_distance_model")) {
      // Lets each source follow its own AL_DISTANCE_MODEL. Without the extension one model covers
      // the whole context, and Linear sources fade by the inverse curve too.
      alEnable(AL_SOURCE_DISTANCE_MODEL);
      perSourceModel_ = true;
    } else {
      alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    }
    // The listener's own velocity and the sources' stay zero, so no Doppler shift happens.
    if (render_) {
      if (floatOutput_)
        floatChunk_.resize(2 * kChunkFrames);
      else
        shortChunk_.resize(2 * kChunkFrames);
    }
  }

  ~OpenAlMixer() override {
    bind();
    // OpenAL refuses to delete a buffer that a source still holds, so the sources are stopped,
    // detached and deleted before the buffers.
    for (ALuint s : sources_) {
      alSourceStop(s);
      alSourcei(s, AL_BUFFER, 0);
    }
    if (!sources_.empty()) alDeleteSources(static_cast<ALsizei>(sources_.size()), sources_.data());
    if (!buffers_.empty()) alDeleteBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
    // A context must not be current when it is destroyed, and the device closes only after its
    // context is gone.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
  }

  bool mixes() const override { return true; }
  int voiceCount() const override { return static_cast<int>(sources_.size()); }

  int upload(const AudioClip& clip) override {
    bind();
    alGetError();
    ALuint b = 0;
    alGenBuffers(1, &b);
    if (alGetError() != AL_NO_ERROR) return 0;
    const auto& s = clip.samples();
    // OpenAL copies the samples and wants their size in bytes: one second of stereo is 88200
    // samples, or 176400 bytes.
    alBufferData(b, clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, s.data(),
                 static_cast<ALsizei>(s.size() * sizeof(std::int16_t)), AudioClip::kSampleRate);
    if (alGetError() != AL_NO_ERROR) {
      alDeleteBuffers(1, &b);
      return 0;
    }
    buffers_.push_back(b);
    // The size after the push is the new index plus one: the first upload returns 1, and start()
    // finds it at index 0. Entries stay until the destructor, so handles remain valid.
    return static_cast<int>(buffers_.size());
  }

  void start(int voice, int buffer, const VoiceParams& params, float offsetSeconds) override {
    bind();
    const ALuint s = sources_[voice];
    // OpenAL rejects a new buffer on a playing or paused source, so the stop comes first.
    alSourceStop(s);
    alSourcei(s, AL_BUFFER, static_cast<ALint>(buffers_[buffer - 1]));
    applyParams(voice, params, true);
    // Set after the buffer it refers to and before playing, so nothing is heard from the clip's
    // beginning.
    if (offsetSeconds > 0.0f) alSourcef(s, AL_SEC_OFFSET, offsetSeconds);
    alSourcePlay(s);
  }

  void apply(int voice, const VoiceParams& params) override {
    bind();
    applyParams(voice, params, false);
  }

  void stop(int voice) override {
    bind();
    alSourceStop(sources_[voice]);
  }
  void pause(int voice) override {
    bind();
    alSourcePause(sources_[voice]);
  }
  void resume(int voice) override {
    bind();
    ALint st = 0;
    alGetSourcei(sources_[voice], AL_SOURCE_STATE, &st);
    // alSourcePlay would restart a playing or stopped source from the beginning, so only a paused
    // one is resumed.
    if (st == AL_PAUSED) alSourcePlay(sources_[voice]);
  }

  VoiceRun state(int voice) const override {
    bind();
    ALint st = 0;
    alGetSourcei(sources_[voice], AL_SOURCE_STATE, &st);
    if (st == AL_PLAYING) return VoiceRun::Playing;
    if (st == AL_PAUSED) return VoiceRun::Paused;
    // Covers both AL_STOPPED and AL_INITIAL: a finished voice and one that has not played yet look
    // the same.
    return VoiceRun::Stopped;
  }

  float offset(int voice) const override {
    bind();
    ALfloat t = 0.0f;
    alGetSourcef(sources_[voice], AL_SEC_OFFSET, &t);
    return t;
  }

  void seek(int voice, float seconds) override {
    bind();
    alSourcef(sources_[voice], AL_SEC_OFFSET, std::max(seconds, 0.0f));
  }

  Vec3 position(int voice) const override {
    bind();
    ALfloat p[3] = {0.0f, 0.0f, 0.0f};
    alGetSourcefv(sources_[voice], AL_POSITION, p);
    // A voice without spatial blend reports the origin, because applyParams() pins it there
    // relative to the listener.
    return fromAl(p);
  }

  void setListener(const Vec3& position, const Vec3& forward, const Vec3& up) override {
    // listenerSet_ lets the first call through whatever its values; later calls with an unmoved
    // listener send nothing.
    if (listenerSet_ && position == listenerPos_ && forward == listenerForward_ && up == listenerUp_) return;
    bind();
    ALfloat p[3];
    toAl(position, p);
    alListenerfv(AL_POSITION, p);
    ALfloat orientation[6];
    toAl(forward, orientation);
    toAl(up, orientation + 3);
    alListenerfv(AL_ORIENTATION, orientation);
    listenerPos_ = position;
    listenerForward_ = forward;
    listenerUp_ = up;
    listenerSet_ = true;
  }

  void setMasterGain(float gain) override {
    bind();
    alListenerf(AL_GAIN, std::max(gain, 0.0f));
  }

  void advance(double seconds) override {
    if (!render_ || seconds <= 0.0) return;
    bind();
    // Carries the fraction of a frame over to the next call. At 1/144 s a step is 306.25 frames:
    // 306 are rendered and 0.25 is kept, so every fourth step renders 307 and the audio does not
    // drift from the clock.
    pending_ += seconds * AudioClip::kSampleRate;
    auto frames = static_cast<std::int64_t>(pending_);
    pending_ -= static_cast<double>(frames);
    while (frames > 0) {
      // A long step is split up: 0.05 s is 2205 frames, rendered as 1024, 1024 and 157.
      const int n = static_cast<int>(std::min<std::int64_t>(frames, kChunkFrames));
      if (floatOutput_) {
        render_(device_, floatChunk_.data(), n);
        // Samples alternate left and right, so the lowest bit of the index picks the side.
        for (int i = 0; i < 2 * n; ++i) peak_[i & 1] = std::max(peak_[i & 1], std::fabs(floatChunk_[i]));
      } else {
        render_(device_, shortChunk_.data(), n);
        for (int i = 0; i < 2 * n; ++i)
          peak_[i & 1] = std::max(peak_[i & 1], std::fabs(static_cast<float>(shortChunk_[i])) / 32768.0f);
      }
      mixed_ += n;
      frames -= n;
    }
  }

  float peak(int channel) const override {
    return channel == 0 || channel == 1 ? peak_[channel] : std::max(peak_[0], peak_[1]);
  }
  void resetPeak() override { peak_[0] = peak_[1] = 0.0f; }
  std::int64_t mixedFrames() const override { return mixed_; }

 private:
  // Several worlds may each hold a mixer; OpenAL has one current context per process.
  void bind() const {
    if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
  }

  // Sends only what changed since the last call (unless forced), so a frame that moves nothing
  // costs no OpenAL calls.
  void applyParams(int voice, const VoiceParams& p, bool force) {
    const ALuint s = sources_[voice];
    VoiceParams& a = applied_[voice];
    if (force || p.gain != a.gain) alSourcef(s, AL_GAIN, std::max(p.gain, 0.0f));
    if (force || p.pitch != a.pitch) alSourcef(s, AL_PITCH, std::clamp(p.pitch, 0.01f, 8.0f));
    if (force || p.loop != a.loop) alSourcei(s, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
    const bool spatial = p.spatialBlend > 0.0f;
    const bool wasSpatial = a.spatialBlend > 0.0f;
    // While a voice is 2D, changes to its position and distances are stored in applied_ but not
    // sent. Turning 3D therefore resends them all, as comparing values would miss those changes.
    const bool modeChanged = force || spatial != wasSpatial;
    if (modeChanged) alSourcei(s, AL_SOURCE_RELATIVE, spatial ? AL_FALSE : AL_TRUE);
    if (!spatial) {
      if (modeChanged) {
        alSource3f(s, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSourcef(s, AL_ROLLOFF_FACTOR, 0.0f);
      }
    } else {
      if (modeChanged || p.position != a.position) {
        ALfloat pos[3];
        toAl(p.position, pos);
        alSourcefv(s, AL_POSITION, pos);
      }
      // The maximum is kept at or above the minimum: 10 and 5 are sent as 10 and 10. That is why a
      // new minDistance also resends AL_MAX_DISTANCE.
      const float minD = std::max(p.minDistance, 0.0001f);
      const float maxD = std::max(p.maxDistance, minD);
      if (modeChanged || p.minDistance != a.minDistance) alSourcef(s, AL_REFERENCE_DISTANCE, minD);
      if (modeChanged || p.maxDistance != a.maxDistance || p.minDistance != a.minDistance)
        alSourcef(s, AL_MAX_DISTANCE, maxD);
      // The blend scales the fade through the rolloff factor. With the inverse model, minimum
      // distance 1 and distance 3, a blend of 1 gives a gain of 1/3, and 0.5 gives 1 / (1 + 0.5 *
      // 2) = 0.5.
      if (modeChanged || p.spatialBlend != a.spatialBlend)
        alSourcef(s, AL_ROLLOFF_FACTOR, std::min(p.spatialBlend, 1.0f));
      if (perSourceModel_ && (modeChanged || p.rolloff != a.rolloff))
        alSourcei(s, AL_DISTANCE_MODEL, alModel(p.rolloff));
    }
    a = p;
  }

  ALCdevice* device_;
  ALCcontext* context_;
  LPALCRENDERSAMPLESSOFT render_;
  bool floatOutput_;
  bool perSourceModel_ = false;
  std::vector<ALuint> sources_;
  std::vector<ALuint> buffers_;
  // Parameters last passed for each voice, before clamping, so comparisons are made on the
  // caller's own values.
  std::vector<VoiceParams> applied_;
  std::vector<float> floatChunk_;
  std::vector<ALshort> shortChunk_;
  double pending_ = 0.0;
  float peak_[2] = {0.0f, 0.0f};  // left, right
  std::int64_t mixed_ = 0;
  Vec3 listenerPos_{0.0f};
  Vec3 listenerForward_{0.0f};
  Vec3 listenerUp_{0.0f};
  bool listenerSet_ = false;
};

ALCcontext* makeContext(ALCdevice* device, std::vector<ALCint> attrs, int voices) {
  attrs.insert(attrs.end(), {ALC_MONO_SOURCES, voices, ALC_STEREO_SOURCES, voices});
  // A fixed stereo mix: head-related filtering would make test output depend on local config.
  if (alcIsExtensionPresent(device, "ALC_SOFT_HRTF")) attrs.insert(attrs.end(), {ALC_HRTF_SOFT, ALC_FALSE});
  // The attribute list is key and value pairs closed by a zero, so this must stay the last entry.
  attrs.push_back(0);
  return alcCreateContext(device, attrs.data());
}

}  // namespace

std::unique_ptr<Mixer> openDeviceMixer(int voices) {
  openAlStarted = true;
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    log::warn("audio: no output device could be opened");
    return nullptr;
  }
  ALCcontext* context = makeContext(device, {}, voices);
  if (!context) {
    log::warn("audio: the output device refused a context");
    alcCloseDevice(device);
    return nullptr;
  }
  alcMakeContextCurrent(context);
  const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
  log::info("audio: playing on '{}'", name ? name : "default device");
  return std::make_unique<OpenAlMixer>(device, context, nullptr, false, voices);
}

std::unique_ptr<Mixer> openLoopbackMixer(int voices) {
  // Rendering into memory needs no output: without this, OpenAL's first call probes the sound
  // server (and may start one), which a headless run must never do. Only the null output is
  // offered before OpenAL starts; a run that already opened a device is left as it is.
  if (!openAlStarted) setenv("ALSOFT_DRIVERS", "null", 1);
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
    log::warn("audio: OpenAL has no loopback rendering; the null back-end only records");
    return nullptr;
  }
  auto openLoopback =
      reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto isSupported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
      alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
  auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (!openLoopback || !isSupported || !render) {
    log::warn("audio: OpenAL loopback functions are missing; the null back-end only records");
    return nullptr;
  }
  ALCdevice* device = openLoopback(nullptr);
  if (!device) {
    log::warn("audio: the OpenAL loopback device did not open; the null back-end only records");
    return nullptr;
  }
  // Float output is not dithered, so silence renders as exact zeros.
  const bool floatOutput = isSupported(device, AudioClip::kSampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT);
  ALCcontext* context =
      makeContext(device,
                  {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                   floatOutput ? ALC_FLOAT_SOFT : ALC_SHORT_SOFT, ALC_FREQUENCY, AudioClip::kSampleRate},
                  voices);
  if (!context) {
    log::warn("audio: the OpenAL loopback device refused a context; the null back-end only records");
    alcCloseDevice(device);
    return nullptr;
  }
  alcMakeContextCurrent(context);
  return std::make_unique<OpenAlMixer>(device, context, render, floatOutput, voices);
}

}  // namespace dl
