#pragma once
// The sound module: a pool of voices that audio sources, one-shots and positional one-shots
// share, the clip cache, the listener, and the master volume. It joins the frame as a system
// and is shared as the service world.service<AudioSystem>().
//
// Back-ends: Device plays on the default output device (and falls back to Null, with a log
// line, when none opens). Null mixes through OpenAL's loopback renderer, advancing by the
// world's unscaled frame time, so nothing is heard but everything really plays; without the
// loopback extension (or with AudioConfig::nullMixes off) it only keeps time. The environment
// variable DUSTLINE_AUDIO=null picks Null even when Device is asked for.
//
// Every start is written to the play log, on every back-end, so tests and scripts can check
// what played. The system never pauses anything by itself; game code decides.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace dl {

class AudioClip;
class AudioListener;
class AudioSource;
class Mixer;
struct VoiceParams;

enum class AudioBackend { Device, Null };

struct AudioConfig {
  int voices = 32;        // sounds that can play at once
  bool nullMixes = true;  // Null back-end: mix through the loopback renderer (else record only)
};

// One start of a sound, as it was applied.
struct PlayRecord {
  std::string clip;      // resource path
  float volume = 0.0f;   // source volume x one-shot scale x master volume (0 when muted)
  bool spatial = false;  // 3D (spatial blend above 0)
  Vec3 position{0.0f};   // world position at the start (3D only)
  double time = 0.0;     // game time of the start
  bool oneShot = false;  // playOneShot or playClipAtPoint
  bool loop = false;
};

// A voice that is playing or paused now.
struct VoiceInfo {
  std::string clip;
  float volume = 0.0f;  // as for PlayRecord, with the current values
  bool spatial = false;
  Vec3 position{0.0f};  // where the mixer has it (3D only)
  bool oneShot = false;
  bool loop = false;
  bool paused = false;
  float time = 0.0f;  // seconds into the clip
  const AudioSource* source = nullptr;
};

class AudioSystem : public FrameSystem {
 public:
  using Backend = AudioBackend;

  // Creates the system and adds it to `world` as a frame system and as its AudioSystem
  // service. The system must be destroyed before the world.
  static std::unique_ptr<AudioSystem> create(World& world, Backend backend, AudioConfig config = {});
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // The back-end in use (Null after a fallback) and whether samples are really mixed.
  Backend backend() const { return backend_; }
  bool mixing() const;

  // The clip at a resource path ("Sounds/Button" -> Sounds/Button.wav), decoded once. A missing
  // or broken clip is logged once and gives nullptr; playing nullptr plays nothing.
  const AudioClip* loadClip(const std::string& path);
  // Takes in a clip made in memory, under its path. A clip it replaces stays valid (voices may
  // still play it) until the system goes.
  const AudioClip* addClip(std::unique_ptr<AudioClip> clip);

  // 0..1, applied on top of every voice; 0 silences everything.
  void setMasterVolume(float volume);
  float masterVolume() const { return master_; }

  // A 3D one-shot at a fixed point that belongs to no source (inverse rolloff, 1..500 m).
  void playClipAtPoint(const std::string& clipPath, const Vec3& position, float volume = 1.0f);
  void playClipAtPoint(const AudioClip* clip, const Vec3& position, float volume = 1.0f);
  void stopAll();

  int voiceCount() const { return static_cast<int>(voices_.size()); }
  int activeVoiceCount() const;
  std::vector<VoiceInfo> voices() const;

  const std::vector<PlayRecord>& playLog() const { return playLog_; }
  void clearPlayLog() { playLog_.clear(); }

  // Null back-end with mixing: the loudest output sample (0..1) since the last reset, of one
  // side (0 left, 1 right) or of both (-1), and the frames mixed so far.
  float mixPeak(int channel = -1) const;
  void resetMixPeak();
  std::int64_t mixedFrames() const;

  // Follows the listener and the sources' objects, lets the Null back-end's time pass, and
  // frees the voices that have finished.
  void lateFrame(World& world) override;

 private:
  friend class AudioSource;
  friend class AudioListener;

  struct Voice {
    bool active = false;
    bool oneShot = false;
    bool owned = false;  // started by a source (else by playClipAtPoint)
    Ref<AudioSource> owner;
    const AudioClip* clip = nullptr;
    float scale = 1.0f;        // one-shot volume scale, or the point one-shot's volume
    Vec3 point{0.0f};          // playClipAtPoint position
    std::uint64_t serial = 0;  // start order, for stealing the oldest one-shot
  };

  AudioSystem(World& world, Backend backend, std::unique_ptr<Mixer> mixer);

  // For AudioSource.
  void playFromSource(AudioSource& source, const AudioClip* clip, bool oneShot, float scale, float startAt);
  void stopSource(const AudioSource& source);
  void pauseSource(const AudioSource& source);
  void resumeSource(const AudioSource& source);
  bool sourcePlaying(const AudioSource& source) const;
  float sourceTime(const AudioSource& source) const;
  bool seekSource(const AudioSource& source, float seconds);
  // For AudioListener: the most recently enabled listener is the ears.
  void addListener(AudioListener& listener);
  void removeListener(AudioListener& listener);

  bool playable(const AudioClip* clip) const;
  int acquireVoice(const AudioClip& clip);
  int mainVoice(const AudioSource& source) const;
  void start(int index, Voice voice, float startAt);
  void release(int index);
  VoiceParams paramsFor(const Voice& voice) const;
  void record(const Voice& voice, const VoiceParams& params);
  void updateListener();

  World& world_;
  Backend backend_;
  std::unique_ptr<Mixer> mixer_;
  float master_ = 1.0f;
  std::vector<Voice> voices_;
  std::uint64_t nextSerial_ = 1;
  std::unordered_map<std::string, std::unique_ptr<AudioClip>> clips_;  // nullptr: known missing
  std::vector<std::unique_ptr<AudioClip>> replaced_;  // replaced clips stay alive for the voices
  std::vector<AudioListener*> listeners_;
  std::vector<PlayRecord> playLog_;
};

}  // namespace dl
