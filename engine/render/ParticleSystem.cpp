/*
 * Emits particles in world space and moves them until their lifetime runs out. Each frame feeds
 * its time to step, which first ages and moves the living, then walks the emission cycle and
 * spawns what bursts and rate call for. Playing and emitting are separate states: a one-shot stops
 * emitting at the end of its duration but plays on until its particles are gone. All random draws
 * share one generator state, so adding or reordering draws changes what a fixed seed produces.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderRegistry.h"

namespace dl {

DL_REGISTER_COMPONENT(ParticleSystem, Behaviour) {
  t.field("duration", &ParticleSystem::duration);
  t.field("loop", &ParticleSystem::loop);
  t.field("playOnEnable", &ParticleSystem::playOnEnable);
  t.field("rateOverTime", &ParticleSystem::rateOverTime);
  t.field("burstTimes", &ParticleSystem::burstTimes);
  t.field("burstCounts", &ParticleSystem::burstCounts);
  t.field("lifetime", &ParticleSystem::lifetime);
  t.field("startSpeed", &ParticleSystem::startSpeed);
  t.field("startVelocity", &ParticleSystem::startVelocity);
  t.field("spreadAngle", &ParticleSystem::spreadAngle);
  t.field("shapeRadius", &ParticleSystem::shapeRadius);
  t.field("startSize", &ParticleSystem::startSize);
  t.field("endSize", &ParticleSystem::endSize);
  t.field("startColor", &ParticleSystem::startColor);
  t.field("endColor", &ParticleSystem::endColor);
  t.field("gravity", &ParticleSystem::gravity);
  t.field("drag", &ParticleSystem::drag);
  t.field("maxParticles", &ParticleSystem::maxParticles);
  t.field("additive", &ParticleSystem::additive);
  t.field("seed", &ParticleSystem::seed);
  t.message("play", &ParticleSystem::play);
  t.message("stop", &ParticleSystem::stop);
  t.message("clear", &ParticleSystem::clear);
}

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kMaxSubstep = 1.0f / 60.0f;

}  // namespace

void ParticleSystem::onCreate() {
  rng_ = seed != 0 ? static_cast<std::uint32_t>(seed) : Random::nextU32();
  // Zero is a fixed point of xorshift: from it, every draw would be 0.
  if (rng_ == 0) rng_ = 0x9e3779b9u;
  // Clamped before the cast, since a negative int would become an enormous size_t.
  particles_.reserve(static_cast<std::size_t>(std::max(0, maxParticles)));
}

void ParticleSystem::onEnable() {
  if (RenderRegistry* reg = world().service<RenderRegistry>()) reg->add(*this);
  if (playOnEnable) play();
}

void ParticleSystem::onDisable() {
  if (RenderRegistry* reg = world().service<RenderRegistry>()) reg->remove(*this);
}

void ParticleSystem::onFrame() {
  step(static_cast<float>(time().deltaTime));
}

float ParticleSystem::random01() {
  // xorshift32: tiny, fast, and the same sequence on every platform.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // Keeps the top 24 bits, which a float holds exactly, so the result can reach 0 but never rounds
  // up to 1.
  return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

float ParticleSystem::randomRange(const Vec2& r) {
  return r.x + (r.y - r.x) * random01();
}

void ParticleSystem::restartCycle() {
  cycleTime_ = 0.0f;
  emittedThisCycle_ = 0;
  nextBurst_ = 0;
  carry_ = 0.0f;
}

void ParticleSystem::play() {
  // A system still emitting is left alone. A one-shot that has finished emitting but still has
  // live particles passes this test and starts a new cycle.
  if (playing_ && emitting_) return;
  playing_ = true;
  emitting_ = true;
  restartCycle();
}

void ParticleSystem::stop() {
  // Living particles are not removed; step goes on moving them until they expire.
  playing_ = false;
  emitting_ = false;
}

void ParticleSystem::clear() {
  particles_.clear();
}

void ParticleSystem::simulate(float seconds, bool restart) {
  if (restart) {
    // With a fixed seed each restart replays the same draws; with seed 0 the sequence just
    // continues.
    if (seed != 0) rng_ = static_cast<std::uint32_t>(seed);
    clear();
    // Without this, play() would return early on a running system and leave the cycle where it
    // was.
    playing_ = false;
    play();
  }
  while (seconds > 0.0f) {
    // Cuts long spans into slices of at most 1/60 s, so 0.04 s runs as two full slices and a
    // remainder of about 0.0067 s.
    const float dt = std::min(seconds, kMaxSubstep);
    step(dt);
    seconds -= dt;
  }
}

void ParticleSystem::emit(int count) {
  const Vec3 origin = transform().position();
  const Quat rotation = transform().rotation();
  for (int i = 0; i < count; ++i) spawn(origin, rotation);
}

void ParticleSystem::spawn(const Vec3& origin, const Quat& rotation) {
  // At the cap a birth is dropped, not postponed: the counters in step advance regardless.
  if (particles_.size() >= static_cast<std::size_t>(std::max(0, maxParticles))) return;
  // Uniform direction on the cap of the cone around +Z.
  const float cosMax = std::cos(std::clamp(spreadAngle, 0.0f, 180.0f) * kPi / 180.0f);
  // Drawing the cosine evenly, not the angle, gives equal areas equal chances; an even angle would
  // crowd the axis. A spread of 0 makes cosMax 1 and so always yields +Z, and 90 degrees covers
  // the half sphere.
  const float cosT = 1.0f - (1.0f - cosMax) * random01();
  const float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
  const float phi = 2.0f * kPi * random01();
  const Vec3 dir = rotation * Vec3(sinT * std::cos(phi), sinT * std::sin(phi), cosT);
  Particle p;
  p.position = origin;
  if (shapeRadius > 0.0f) {
    // A random point in a ball: an even z and angle give a direction, and the cube root offsets
    // volume growing with the cube of the radius. A draw of 0.125 lands at half the radius.
    const float z = 2.0f * random01() - 1.0f;
    const float a = 2.0f * kPi * random01();
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    p.position += Vec3(r * std::cos(a), r * std::sin(a), z) * (shapeRadius * std::cbrt(random01()));
  }
  // startVelocity is added after the rotation, so it follows world axes however the object is
  // turned.
  p.velocity = dir * randomRange(startSpeed) + startVelocity;
  // The floor keeps the division by lifetime in sizeOf and colorOf away from zero.
  p.lifetime = std::max(1e-3f, randomRange(lifetime));
  p.size = randomRange(startSize);
  particles_.push_back(p);
}

void ParticleSystem::step(float dt) {
  if (dt <= 0.0f) return;
  // Age and move the living first; particles born in this step start at age 0.
  const float fall = gravity * 9.81f * dt;
  // This form stays between 0 and 1 for any step length, so drag never reverses the motion: drag 2
  // over 0.5 s halves the velocity.
  const float damping = drag > 0.0f ? 1.0f / (1.0f + drag * dt) : 1.0f;
  for (std::size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      p = particles_.back();  // order does not matter; the renderer sorts what it needs
      particles_.pop_back();
      // The index stays put because the slot now holds the former last particle, which has not
      // been stepped yet.
      continue;
    }
    p.velocity.y -= fall;
    p.velocity *= damping;
    p.position += p.velocity * dt;
    ++i;
  }
  if (!playing_) return;

  const Vec3 origin = transform().position();
  const Quat rotation = transform().rotation();
  float remaining = dt;
  while (remaining > 0.0f && emitting_) {
    const float cycle = std::max(duration, 1e-3f);
    // Stops at the end of the cycle, so one long step can span several: a looping 1 s cycle takes
    // 2.5 s from its start as 1, 1 and 0.5.
    const float advance = std::min(remaining, cycle - cycleTime_);
    const float end = cycleTime_ + advance;
    const std::size_t bursts = std::min(burstTimes.size(), burstCounts.size());
    // Burst times must ascend, because the loop halts at the first one not yet due. A burst
    // exactly at `end` fires now, and moving nextBurst_ on keeps it from firing again in the next
    // step.
    while (nextBurst_ < bursts && burstTimes[nextBurst_] < end + 1e-6f) {
      if (burstTimes[nextBurst_] >= cycleTime_ - 1e-6f)
        for (int k = 0; k < burstCounts[nextBurst_]; ++k) spawn(origin, rotation);
      ++nextBurst_;
    }
    // The whole-number count due by `end`, so steps of any size emit the same total.
    const int due = static_cast<int>(std::floor(std::max(0.0f, rateOverTime) * end + carry_ + 1e-4f));
    for (; emittedThisCycle_ < due; ++emittedThisCycle_) spawn(origin, rotation);
    cycleTime_ = end;
    remaining -= advance;
    if (cycleTime_ >= cycle - 1e-6f) {
      if (loop) {
        // Keep the fraction of a particle owed, or a 2.5-per-cycle rate would emit 2.
        const float owed =
            std::max(0.0f, rateOverTime) * cycle + carry_ - static_cast<float>(emittedThisCycle_);
        // Must come after `owed` is computed and before carry_ is set, since it zeroes both the
        // count and the carry. At 2.5 per cycle the first emits 2 and carries 0.5, and the next
        // emits 3.
        restartCycle();
        carry_ = std::clamp(owed, 0.0f, 1.0f);
      } else {
        emitting_ = false;
      }
    }
  }
  // A finished one-shot stops playing once its last particle is gone.
  if (!emitting_ && particles_.empty()) playing_ = false;
}

float ParticleSystem::sizeOf(const Particle& p) const {
  const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
  // endSize multiplies the birth size: 0.2 with endSize 3 is 0.4 at half life and 0.6 at the end.
  return p.size * (1.0f + (endSize - 1.0f) * t);
}

Color ParticleSystem::colorOf(const Particle& p) const {
  const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
  return glm::mix(startColor, endColor, t);
}

}  // namespace dl
