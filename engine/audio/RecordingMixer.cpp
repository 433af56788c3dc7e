// A mixer that plays nothing and only keeps each voice's place in its clip, for runs where
// OpenAL cannot render (no loopback extension) or mixing is not wanted.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"

namespace dl {

namespace {

// Each voice is a cursor measured in clip frames, moved by advance and by seek. Fractions are
// kept, so a pitch other than 1 does not drift through rounding.
class RecordingMixer final : public Mixer {
 public:
  // The count is cast to an unsigned size, so it must not be negative.
  explicit RecordingMixer(int voices) : voices_(static_cast<std::size_t>(voices)) {}

  bool mixes() const override { return false; }
  int voiceCount() const override { return static_cast<int>(voices_.size()); }

  // Keeps just the clip's length. Handles count from 1, as in OpenAlMixer.
  int upload(const AudioClip& clip) override {
    bufferFrames_.push_back(static_cast<double>(clip.frames()));
    return static_cast<int>(bufferFrames_.size());
  }

  void start(int voice, int buffer, const VoiceParams& params, float offsetSeconds) override {
    Slot& v = voices_[voice];
    v.frames = bufferFrames_[buffer - 1];
    v.params = params;
    // An empty clip stops at once. This also protects advance, where a looping voice of length 0
    // would make fmod divide by zero and turn the cursor into NaN.
    v.run = v.frames > 0 ? VoiceRun::Playing : VoiceRun::Stopped;
    v.cursor = 0.0;
    seek(voice, offsetSeconds);
  }
  void apply(int voice, const VoiceParams& params) override { voices_[voice].params = params; }
  void stop(int voice) override {
    voices_[voice].run = VoiceRun::Stopped;
    voices_[voice].cursor = 0.0;
  }
  void pause(int voice) override {
    // Pausing a stopped voice leaves it stopped, so a later resume cannot revive it.
    if (voices_[voice].run == VoiceRun::Playing) voices_[voice].run = VoiceRun::Paused;
  }
  void resume(int voice) override {
    if (voices_[voice].run == VoiceRun::Paused) voices_[voice].run = VoiceRun::Playing;
  }
  VoiceRun state(int voice) const override { return voices_[voice].run; }
  float offset(int voice) const override {
    const Slot& v = voices_[voice];
    return v.run == VoiceRun::Stopped ? 0.0f : static_cast<float>(v.cursor / AudioClip::kSampleRate);
  }
  void seek(int voice, float seconds) override {
    Slot& v = voices_[voice];
    const double at = std::max(0.0, static_cast<double>(seconds) * AudioClip::kSampleRate);
    // A place past the end wraps round: in a clip of 100 frames, frame 250 becomes 50. An empty
    // clip stays at 0.
    v.cursor = v.frames > 0 ? std::fmod(at, v.frames) : 0.0;
  }
  Vec3 position(int voice) const override {
    const VoiceParams& p = voices_[voice].params;
    // Reports the origin for a non-spatial voice, matching what OpenAlMixer reads back.
    return p.spatialBlend > 0.0f ? p.position : Vec3(0.0f);
  }

  void setListener(const Vec3&, const Vec3&, const Vec3&) override {}
  void setMasterGain(float) override {}

  void advance(double seconds) override {
    if (seconds <= 0.0) return;
    const double frames = seconds * AudioClip::kSampleRate;
    for (Slot& v : voices_) {
      if (v.run != VoiceRun::Playing) continue;
      // The floor matches the lower pitch limit in OpenAlMixer, so a pitch of zero or less still
      // creeps forward.
      v.cursor += frames * std::max(v.params.pitch, 0.01f);
      if (v.cursor < v.frames) continue;
      if (v.params.loop) {
        // The overshoot is kept so that loops stay in time: in a clip of 100 frames, a cursor at
        // 90 that moves 30 lands on 20, not 0.
        v.cursor = std::fmod(v.cursor, v.frames);
      } else {
        v.run = VoiceRun::Stopped;
        v.cursor = 0.0;
      }
    }
    mixed_ += static_cast<std::int64_t>(frames);
  }

  float peak(int) const override { return 0.0f; }
  void resetPeak() override {}
  std::int64_t mixedFrames() const override { return mixed_; }

 private:
  struct Slot {
    VoiceParams params;
    VoiceRun run = VoiceRun::Stopped;
    double frames = 0.0;
    double cursor = 0.0;  // frames into the clip
  };
  std::vector<Slot> voices_;
  std::vector<double> bufferFrames_;
  std::int64_t mixed_ = 0;
};

}  // namespace

std::unique_ptr<Mixer> makeRecordingMixer(int voices) {
  return std::make_unique<RecordingMixer>(voices);
}

}  // namespace dl
