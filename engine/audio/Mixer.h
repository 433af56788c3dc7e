#pragma once
// What the audio system plays through: a fixed set of voice slots and uploaded clip buffers.
// One implementation drives OpenAL (a real device, or the loopback renderer that mixes
// in step with the world clock); the other only keeps time, for runs without OpenAL.
// Positions are in engine space (+Z forward); the OpenAL side converts.
#include <cstdint>
#include <memory>

#include "engine/audio/Rolloff.h"
#include "engine/core/Math.h"

namespace dl {

class AudioClip;

struct VoiceParams {
  float gain = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  float spatialBlend = 0.0f;  // 0: plays at the listener, unpanned
  Vec3 position{0.0f};
  float minDistance = 1.0f;
  float maxDistance = 500.0f;
  Rolloff rolloff = Rolloff::Inverse;
};

enum class VoiceRun { Stopped, Playing, Paused };

class Mixer {
 public:
  virtual ~Mixer() = default;

  // True when samples are really mixed (a device or the loopback renderer).
  virtual bool mixes() const = 0;
  virtual int voiceCount() const = 0;

  // A buffer handle (> 0) for the clip's samples, 0 if it could not be made.
  virtual int upload(const AudioClip& clip) = 0;

  virtual void start(int voice, int buffer, const VoiceParams& params, float offsetSeconds) = 0;
  virtual void apply(int voice, const VoiceParams& params) = 0;
  virtual void stop(int voice) = 0;
  virtual void pause(int voice) = 0;
  virtual void resume(int voice) = 0;
  virtual VoiceRun state(int voice) const = 0;
  virtual float offset(int voice) const = 0;
  virtual void seek(int voice, float seconds) = 0;
  // Where the mixer has the voice (what it actually pans and fades by).
  virtual Vec3 position(int voice) const = 0;

  virtual void setListener(const Vec3& position, const Vec3& forward, const Vec3& up) = 0;
  virtual void setMasterGain(float gain) = 0;

  // Lets `seconds` of playback pass; a real device keeps its own time and ignores this.
  virtual void advance(double seconds) = 0;
  // Loudest output sample (0..1) since the last reset, of one side (0 left, 1 right) or of
  // both (-1), and the frames mixed so far.
  virtual float peak(int channel) const = 0;
  virtual void resetPeak() = 0;
  virtual std::int64_t mixedFrames() const = 0;
};

// nullptr (and a logged reason) when no output device opens.
std::unique_ptr<Mixer> openDeviceMixer(int voices);
// nullptr (and a logged reason) when OpenAL lacks the loopback extension.
std::unique_ptr<Mixer> openLoopbackMixer(int voices);
std::unique_ptr<Mixer> makeRecordingMixer(int voices);

}  // namespace dl
