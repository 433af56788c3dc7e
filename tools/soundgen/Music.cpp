// The menu music: four bars of a gentle minor progression (Am F C G) at 80 beats a minute,
// 12 seconds that loop without a seam. Every note is written with wrap-around, so tails that
// run past the end sound at the start, as they will when the clip loops.
#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/soundgen/Recipes.h"

namespace dl::soundgen {

namespace {

constexpr double kBeat = 0.75;
constexpr double kBar = 4 * kBeat;
constexpr int kBars = 4;
constexpr double kLength = kBars * kBar;

struct Chord {
  double root;    // bass note
  double pad[3];  // held chord
  double arp[4];  // plucked pattern notes
};
constexpr Chord kChords[kBars] = {
    {45, {57, 60, 64}, {69, 72, 76, 81}},  // A minor
    {41, {57, 60, 65}, {65, 69, 72, 77}},  // F major
    {48, {55, 60, 64}, {67, 72, 76, 79}},  // C major
    {43, {55, 59, 62}, {67, 71, 74, 79}},  // G major
};

struct Stereo {
  Signal left = makeSignal(kLength);
  Signal right = makeSignal(kLength);
  // Constant-power pan: 0 left, 1 right.
  void add(const Signal& s, double at, double gain, double pan) {
    mixWrapped(left, s, at, gain * std::cos(pan * kPi / 2.0));
    mixWrapped(right, s, at, gain * std::sin(pan * kPi / 2.0));
  }
};

Signal padNote(double freq, double length, Rng& rng) {
  Signal s = makeSignal(length + 0.8);
  Osc a(rng.uniform()), b(rng.uniform());
  Biquad lp;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = timeOf(i);
    if (i % 64 == 0) lp.lowpass(900.0 + 300.0 * std::sin(2.0 * kPi * t / length), 0.8);
    const double env = ramp(t, 0.0, 0.4, 0.0, 1.0) * (t < length ? 1.0 : decay(t - length, 0.25));
    const double v = a.saw(freq * 1.0023) + b.saw(freq / 1.0023);  // slight detune, for width
    s[i] = static_cast<float>(lp(static_cast<float>(0.5 * v)) * env);
  }
  return s;
}

Signal bassNote(double freq) {
  Signal s = makeSignal(0.9);
  Osc a, b;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = timeOf(i);
    s[i] =
        static_cast<float>((0.8 * a.sine(freq) + 0.2 * b.triangle(freq * 2.0)) * attackDecay(t, 0.01, 0.35));
  }
  return s;
}

// A plucked string (Karplus-Strong): a burst of noise circulating through a damped delay.
Signal pluck(double freq, Rng& rng) {
  Signal s = makeSignal(1.2);
  const auto period = static_cast<std::size_t>(std::round(kRate / freq));
  std::vector<float> line(period);
  float prev = 0.0f;
  for (float& v : line) {
    prev = static_cast<float>(0.5 * prev + 0.5 * rng.bipolar());  // a softer, rounder attack
    v = prev;
  }
  std::size_t pos = 0;
  Biquad soften;
  soften.lowpass(3500.0);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const std::size_t next = (pos + 1) % period;
    const float out = line[pos];
    line[pos] = static_cast<float>(0.996 * 0.5 * (line[pos] + line[next]));
    pos = next;
    s[i] = static_cast<float>(soften(out) * ramp(timeOf(i), 0.0, 0.003, 0.0, 1.0));
  }
  fadeOut(s, 0.2);
  return s;
}

Signal shaker(Rng& rng) {
  Signal s = makeSignal(0.06);
  Biquad hp;
  hp.highpass(6000.0);
  for (std::size_t i = 0; i < s.size(); ++i)
    s[i] = static_cast<float>(hp(static_cast<float>(rng.bipolar())) * attackDecay(timeOf(i), 0.004, 0.015));
  return s;
}

}  // namespace

Wave menuMusic(Rng& rng) {
  Stereo mix;
  static constexpr int kPattern[8] = {0, 1, 2, 3, 2, 1, 2, 3};
  for (int bar = 0; bar < kBars; ++bar) {
    const Chord& c = kChords[bar];
    const double start = bar * kBar;
    for (int k = 0; k < 3; ++k) mix.add(padNote(midiToHz(c.pad[k]), kBar, rng), start, 0.16, 0.3 + 0.2 * k);
    mix.add(bassNote(midiToHz(c.root)), start, 0.5, 0.5);
    mix.add(bassNote(midiToHz(c.root)), start + 2 * kBeat, 0.4, 0.5);
    mix.add(bassNote(midiToHz(c.root + 12)), start + 3.5 * kBeat, 0.2, 0.5);
    for (int e = 0; e < 8; ++e) {
      const double at = start + e * kBeat / 2.0;
      const double accent = e % 4 == 0 ? 1.0 : 0.75;
      mix.add(pluck(midiToHz(c.arp[kPattern[e]]), rng), at, 0.35 * accent, e % 2 == 0 ? 0.3 : 0.7);
      if (e % 2 == 1) mix.add(shaker(rng), at, 0.08 * (0.8 + 0.4 * rng.uniform()), 0.65);
    }
  }
  // A dotted-eighth echo, crossed between the sides, run around the loop.
  const Signal dryL = mix.left, dryR = mix.right;
  Signal wetL = dryR, wetR = dryL;
  echo(wetL, 1.5 * kBeat / 2.0, 0.35, 1.0, true);
  echo(wetR, 1.5 * kBeat / 2.0, 0.35, 1.0, true);
  for (std::size_t i = 0; i < mix.left.size(); ++i) {
    mix.left[i] += 0.18f * (wetL[i] - dryR[i]);
    mix.right[i] += 0.18f * (wetR[i] - dryL[i]);
  }
  // The saw pads leave a small offset; taking out the mean keeps the loop seamless, where a
  // filter would not.
  for (Signal* side : {&mix.left, &mix.right}) {
    double mean = 0.0;
    for (float v : *side) mean += v;
    mean /= static_cast<double>(side->size());
    for (float& v : *side) v = static_cast<float>(v - mean);
  }
  // One gain for both sides keeps the balance.
  float top = 0.0f;
  for (std::size_t i = 0; i < mix.left.size(); ++i)
    top = std::max({top, std::fabs(mix.left[i]), std::fabs(mix.right[i])});
  if (top > 0.0f) {
    scale(mix.left, 0.6 / top);
    scale(mix.right, 0.6 / top);
  }
  return stereo(mix.left, mix.right);
}

}  // namespace dl::soundgen
