// Shots and blasts: shaped noise. A sharp crack, a filtered blast whose brightness falls
// away, a pitched-down thump for weight and a dark tail for the room.
#include <cmath>

#include "tools/soundgen/Recipes.h"

namespace dl::soundgen {

namespace {

// Times and time constants are in seconds, cutoffs and thump pitches in Hz, the rest plain levels.
// The presets below fill the fields by position, so reordering or inserting a field silently
// changes every gun.
struct ShotShape {
  double length;
  double crack, crackTau;
  double bodyCutoff, bodyTau;
  double thumpFrom, thumpTo, thumpTau, thump;
  double tailCutoff, tailTau, tail;
  double drive;
};

// One noise value per sample feeds all three filters, so crack, blast and room are differently
// coloured views of the same burst, and the random source moves on by one draw per sample. The
// thump comes from its own oscillator.
Signal shot(Rng& rng, const ShotShape& p) {
  Signal s = makeSignal(p.length);
  Biquad crackFilter, body, tailFilter;
  crackFilter.highpass(2500.0);
  tailFilter.lowpass(p.tailCutoff);
  Osc thump;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = timeOf(i);
    // The cutoff starts at bodyCutoff and settles at 35 percent of it: 3000 Hz falls towards 1050
    // Hz.
    if (i % 32 == 0) body.lowpass(p.bodyCutoff * (0.35 + 0.65 * std::exp(-t / 0.05)), 0.9);
    const auto w = static_cast<float>(rng.bipolar());
    const double crack = crackFilter(w) * p.crack * decay(t, p.crackTau);
    const double blast = 2.0 * body(w) * attackDecay(t, 0.0008, p.bodyTau);
    // For 150 down to 55 Hz, the pitch after 15 ms is 55 + 95 * 0.37, about 90 Hz.
    const double f = p.thumpTo + (p.thumpFrom - p.thumpTo) * std::exp(-t / 0.015);
    const double low = thump.sine(f) * p.thump * attackDecay(t, 0.001, p.thumpTau);
    // The 10 ms ramp holds the room back so that it does not blur the crack.
    const double room = 2.0 * tailFilter(w) * p.tail * decay(t, p.tailTau) * ramp(t, 0.0, 0.01, 0.0, 1.0);
    s[i] = static_cast<float>(crack + blast + low + room);
  }
  // Saturation bends the waveform and can shift its mean, so the offset is removed after it. The
  // fade comes last to bring the final sample to zero.
  saturate(s, p.drive);
  removeDc(s);
  fadeOut(s, 0.03);
  return s;
}

// Small per-seed differences so regenerated shots are recognisably the same gun.
ShotShape vary(Rng& rng, ShotShape p) {
  // The shape is a copy, so the constant presets stay as they are.
  p.bodyCutoff *= rng.range(0.93, 1.07);
  p.thumpFrom *= rng.range(0.95, 1.05);
  p.tailTau *= rng.range(0.9, 1.1);
  return p;
}

constexpr ShotShape kPistol{0.45, 0.6, 0.004, 3000, 0.035, 150, 55, 0.03, 0.9, 900, 0.12, 0.35, 2.5};
constexpr ShotShape kRifleAk{0.55, 0.5, 0.005, 2000, 0.05, 110, 45, 0.045, 1.1, 700, 0.17, 0.45, 3.2};
constexpr ShotShape kRifleM4{0.45, 0.7, 0.004, 3800, 0.035, 140, 60, 0.03, 0.8, 1100, 0.13, 0.35, 2.8};
constexpr ShotShape kShotgun{0.95, 0.6, 0.006, 1400, 0.09, 85, 35, 0.07, 1.3, 600, 0.3, 0.5, 3.5};
constexpr ShotShape kEnemy{0.5, 0.25, 0.004, 1600, 0.04, 120, 60, 0.025, 0.4, 800, 0.2, 0.5, 2.0};

Wave finish(Signal s, double peak) {
  normalize(s, peak);
  return mono(std::move(s));
}

}  // namespace

Wave pistol(Rng& rng) {
  // The shape is varied before the body of shot runs, so its three draws come ahead of the noise
  // in the random sequence.
  return finish(shot(rng, vary(rng, kPistol)), 0.9);
}

Wave rifleAk(Rng& rng) {
  return finish(shot(rng, vary(rng, kRifleAk)), 0.92);
}

Wave rifleM4(Rng& rng) {
  return finish(shot(rng, vary(rng, kRifleM4)), 0.9);
}

Wave twoGun(Rng& rng) {
  // Two pistols a beat apart, the second a touch different.
  Signal s = makeSignal(0.56);
  // Varied before the first pistol is, so swapping these lines would give both shots other samples
  // for the same seed.
  ShotShape second = vary(rng, kPistol);
  second.bodyCutoff *= 1.12;
  second.thumpFrom *= 0.92;
  mixInto(s, shot(rng, vary(rng, kPistol)), 0.0);
  // Ends at 0.075 + 0.45 = 0.525 s, inside the 0.56 s signal, so nothing is cut off.
  mixInto(s, shot(rng, second), 0.075, 0.85);
  fadeOut(s, 0.03);
  return finish(std::move(s), 0.9);
}

Wave shotgun(Rng& rng) {
  return finish(shot(rng, vary(rng, kShotgun)), 0.95);
}

Wave enemyShot(Rng& rng) {
  // Less crack and bass: a gun heard from across the room.
  Signal s = shot(rng, vary(rng, kEnemy));
  // Takes out much of the thump, which runs from about 120 down to 60 Hz; finish then restores the
  // peak.
  highpassAll(s, 180.0);
  return finish(std::move(s), 0.8);
}

Wave rocketLaunch(Rng& rng) {
  Signal s = makeSignal(1.4);
  Biquad whoosh, hiss, rumble, pop;
  hiss.highpass(4000.0);
  rumble.lowpass(180.0);
  pop.lowpass(2000.0);
  Osc thump;
  const double top = rng.range(2300.0, 2900.0);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = timeOf(i);
    if (i % 32 == 0) whoosh.bandpass(glide(t, 0.05, 1.2, 300.0, top), 1.2);
    const auto w = static_cast<float>(rng.bipolar());
    const double env = ramp(t, 0.0, 0.15, 0.0, 1.0) * decay(t - 0.15, 0.5);
    // The thump drops from 120 to 50 Hz with a 20 ms time constant, under a short burst of
    // low-passed noise.
    const double ignition =
        thump.sine(50.0 + 70.0 * std::exp(-t / 0.02)) * attackDecay(t, 0.001, 0.04) + pop(w) * decay(t, 0.03);
    s[i] = static_cast<float>(ignition + 2.5 * whoosh(w) * env + 0.12 * hiss(w) * bell(t, 0.05, 1.3) +
                              3.0 * rumble(w) * env);
  }
  saturate(s, 1.5);
  removeDc(s);
  fadeOut(s, 0.15);
  return finish(std::move(s), 0.88);
}

Wave explosion(Rng& rng) {
  Signal s = makeSignal(2.4);
  Biquad crackFilter, blast, rumble, debris;
  crackFilter.highpass(2000.0);
  rumble.lowpass(120.0);
  debris.bandpass(2500.0, 2.0);
  Osc sub;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = timeOf(i);
    // Brightness falls from 3650 Hz towards 150 Hz.
    if (i % 32 == 0) blast.lowpass(150.0 + 3500.0 * std::exp(-t / 0.12), 0.8);
    const auto w = static_cast<float>(rng.bipolar());
    // Sparse crackle of falling debris.
    const double chance = 0.003 * decay(t - 0.15, 0.6) * (t > 0.15 ? 1.0 : 0.0);
    // One draw per sample decides on a grain and a second, made only on a hit, sets its size. A
    // chance of 0.003 at 44100 samples a second is about 130 grains a second at first, then fewer.
    // The zeros between still go through the debris filter, which lets each grain ring.
    const auto grit = static_cast<float>(rng.uniform() < chance ? rng.bipolar() * 4.0 : 0.0);
    const double v = 0.5 * crackFilter(w) * decay(t, 0.01) + 2.0 * blast(w) * attackDecay(t, 0.003, 0.45) +
                     sub.sine(28.0 + 27.0 * std::exp(-t / 0.2)) * attackDecay(t, 0.005, 0.35) +
                     6.0 * rumble(w) * decay(t, 0.9) + 0.4 * debris(grit);
    s[i] = static_cast<float>(v);
  }
  saturate(s, 2.0);
  removeDc(s);
  // The rumble is still at about 7 percent after 2.4 s, so without this fade the end would click.
  fadeOut(s, 0.3);
  return finish(std::move(s), 0.95);
}

}  // namespace dl::soundgen
