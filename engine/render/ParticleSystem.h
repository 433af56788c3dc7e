#pragma once
// CPU-simulated particles drawn as camera-facing quads: blood, smoke, sparks, explosions.
// The system emits from its object along +Z within a cone; particles live in world space.
// Storage is reserved once for maxParticles, so a playing system never allocates.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace dl {

struct Particle {
  Vec3 position{0.0f};
  Vec3 velocity{0.0f};
  float age = 0.0f;
  float lifetime = 1.0f;
  float size = 1.0f;  // at birth
};

class ParticleSystem : public Behaviour {
  DL_COMPONENT(ParticleSystem)
 public:
  // One cycle of emission; a looping system starts the next cycle right away.
  float duration = 1.0f;
  bool loop = true;
  bool playOnEnable = true;
  float rateOverTime = 10.0f;  // particles a second while emitting
  // Bursts: burstCounts[i] particles at burstTimes[i] seconds into each cycle.
  std::vector<float> burstTimes;
  std::vector<int> burstCounts;
  Vec2 lifetime{1.0f, 1.0f};    // random between x and y, seconds
  Vec2 startSpeed{1.0f, 2.0f};  // along the emission direction, m/s
  Vec3 startVelocity{0.0f};     // added to every particle, world space
  float spreadAngle = 25.0f;    // cone half-angle around +Z, degrees (180: all round)
  float shapeRadius = 0.0f;     // births spread over a sphere this wide
  Vec2 startSize{0.2f, 0.3f};
  float endSize = 1.0f;  // size at death as a factor of the birth size
  Color startColor{1.0f, 1.0f, 1.0f, 1.0f};
  Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
  float gravity = 0.0f;  // times 9.81 m/s² downward
  float drag = 0.0f;     // velocity *= 1 / (1 + drag * dt)
  int maxParticles = 200;
  bool additive = false;
  int seed = 0;  // 0: drawn from the engine's random numbers at creation

  void play();
  // Stops emitting; live particles run out their lives.
  void stop();
  // Removes every live particle (emission state is kept).
  void clear();
  // Runs `seconds` of simulation at once in small steps; from a fresh start when `restart`.
  void simulate(float seconds, bool restart = true);
  // Emits `count` particles now, whether playing or not.
  void emit(int count);
  // Advances by one step of `dt` seconds (the frame does this with the scaled delta time).
  void step(float dt);

  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return playing_ && emitting_; }
  // Playing, or still showing particles.
  bool isAlive() const { return playing_ || !particles_.empty(); }
  float cycleTime() const { return cycleTime_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  // Size and colour of a particle at its current age.
  float sizeOf(const Particle& p) const;
  Color colorOf(const Particle& p) const;

 protected:
  void onCreate() override;
  void onEnable() override;
  void onDisable() override;
  void onFrame() override;

 private:
  friend class RenderRegistry;
  float random01();
  float randomRange(const Vec2& range);
  void spawn(const Vec3& origin, const Quat& rotation);
  void restartCycle();

  int renderSlot_ = -1;
  std::vector<Particle> particles_;
  std::uint32_t rng_ = 0;
  bool playing_ = false;
  bool emitting_ = false;
  float cycleTime_ = 0.0f;
  int emittedThisCycle_ = 0;  // by rate; bursts are counted by nextBurst_
  std::size_t nextBurst_ = 0;
  float carry_ = 0.0f;  // part of a particle owed from the previous cycle
};

}  // namespace dl
