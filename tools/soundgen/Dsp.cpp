/*
 * Makes and shapes samples in three layers: per-sample sources and filters, envelopes as functions
 * of time in seconds, and operations on whole signals. A caller sizes a signal in seconds, fills
 * it in a loop by multiplying oscillator or filtered noise output with envelopes, mixes the parts
 * and packs the result into a wave. The random source, filters and oscillators carry state from
 * call to call, so each voice needs its own filter and oscillator, and changing the number or
 * order of random draws changes the samples that follow.
 */
#include "tools/soundgen/Dsp.h"

#include <algorithm>
#include <cmath>

namespace dl::soundgen {

std::uint64_t Rng::next() {
  // splitmix64: tiny, fast and the same everywhere, unlike the standard distributions.
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

double Rng::uniform() {
  // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53, so the largest
  // result is 1 - 2^-53 and 1 is never reached.
  return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
}

double Rng::bipolar() {
  return uniform() * 2.0 - 1.0;
}

int Rng::pick(int count) {
  // A count of 1 or less gives 0 without drawing, so the random sequence does not move on.
  return count <= 1 ? 0 : static_cast<int>(next() % static_cast<std::uint64_t>(count));
}

namespace {

double clampFreq(double f) {
  // The upper limit is 19845 Hz, below half the sample rate, so w in the filter setters stays
  // between 0 and pi and sin(w) stays positive.
  return std::clamp(f, 10.0, 0.45 * kRate);
}

}  // namespace

// Dividing by a0 lets the per-sample step leave that factor out. The delay values z1_ and z2_ are
// not touched, so a filter retuned mid-signal carries on from where it was.
void Biquad::set(double b0, double b1, double b2, double a0, double a1, double a2) {
  b0_ = b0 / a0;
  b1_ = b1 / a0;
  b2_ = b2 / a0;
  a1_ = a1 / a0;
  a2_ = a2 / a0;
}

void Biquad::lowpass(double freq, double q) {
  const double w = 2.0 * kPi * clampFreq(freq) / kRate;
  const double alpha = std::sin(w) / (2.0 * q);
  const double c = std::cos(w);
  set((1.0 - c) / 2.0, 1.0 - c, (1.0 - c) / 2.0, 1.0 + alpha, -2.0 * c, 1.0 - alpha);
}

void Biquad::highpass(double freq, double q) {
  const double w = 2.0 * kPi * clampFreq(freq) / kRate;
  const double alpha = std::sin(w) / (2.0 * q);
  const double c = std::cos(w);
  set((1.0 + c) / 2.0, -(1.0 + c), (1.0 + c) / 2.0, 1.0 + alpha, -2.0 * c, 1.0 - alpha);
}

void Biquad::bandpass(double freq, double q) {
  const double w = 2.0 * kPi * clampFreq(freq) / kRate;
  const double alpha = std::sin(w) / (2.0 * q);
  const double c = std::cos(w);
  set(alpha, 0.0, -alpha, 1.0 + alpha, -2.0 * c, 1.0 - alpha);
}

float Biquad::operator()(float x) {
  // Transposed direct form II keeps sweeps smooth when coefficients change.
  const double in = x;
  const double y = b0_ * in + z1_;
  // Needs the old z2_, so it must run before the next line overwrites it.
  z1_ = b1_ * in - a1_ * y + z2_;
  z2_ = b2_ * in - a2_ * y;
  return static_cast<float>(y);
}

// Returns the phase before the step, so the first sample falls on the starting phase. Subtracting
// the floor also wraps downward: -0.25 becomes 0.75.
double Osc::advance(double freq) {
  const double p = phase_;
  phase_ += freq / kRate;
  phase_ -= std::floor(phase_);
  return p;
}

namespace {

// Polynomial correction around a waveform step, removing most of its aliasing.
double polyBlep(double p, double dt) {
  if (dt <= 0.0) return 0.0;
  // Just after the step the result climbs from -1 to 0. At p = 0 a saw's raw -1 becomes -1 - (-1)
  // = 0, the middle of its jump.
  if (p < dt) {
    const double x = p / dt;
    return x + x - x * x - 1.0;
  }
  // Just before the step it climbs from 0 to 1: with dt = 0.01 and p = 0.995, x is -0.5 and the
  // result 0.25.
  if (p > 1.0 - dt) {
    const double x = (p - 1.0) / dt;
    return x * x + x + x + 1.0;
  }
  return 0.0;
}

}  // namespace

float Osc::sine(double freq) {
  return static_cast<float>(std::sin(2.0 * kPi * advance(freq)));
}

float Osc::saw(double freq) {
  const double dt = std::fabs(freq) / kRate;
  const double p = advance(freq);
  return static_cast<float>(2.0 * p - 1.0 - polyBlep(p, dt));
}

float Osc::square(double freq, double duty) {
  const double dt = std::fabs(freq) / kRate;
  const double p = advance(freq);
  double v = p < duty ? 1.0 : -1.0;
  v += polyBlep(p, dt);
  // Shifts the phase so the falling edge sits at 0, where polyBlep expects a step; it is corrected
  // with the opposite sign to the rising edge.
  double q = p - duty;
  q -= std::floor(q);
  v -= polyBlep(q, dt);
  return static_cast<float>(v);
}

float Osc::triangle(double freq) {
  const double p = advance(freq);
  return static_cast<float>(1.0 - 4.0 * std::fabs(p - 0.5));
}

std::size_t framesFor(double seconds) {
  return seconds <= 0.0 ? 0 : static_cast<std::size_t>(std::llround(seconds * kRate));
}

double timeOf(std::size_t frame) {
  return static_cast<double>(frame) / kRate;
}

double midiToHz(double note) {
  return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

double decay(double t, double tau) {
  return t < 0.0 ? 0.0 : std::exp(-t / tau);
}

double attackDecay(double t, double attack, double tau) {
  if (t < 0.0) return 0.0;
  // With an attack of 0 this test fails for every t that gets here, so nothing is divided by zero.
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / tau);
}

double bell(double t, double start, double end) {
  if (t <= start || t >= end) return 0.0;
  const double s = std::sin(kPi * (t - start) / (end - start));
  return s * s;
}

double ramp(double t, double t0, double t1, double v0, double v1) {
  if (t <= t0) return v0;
  if (t >= t1) return v1;
  return v0 + (v1 - v0) * (t - t0) / (t1 - t0);
}

double glide(double t, double t0, double t1, double v0, double v1) {
  // Equal times give equal ratios: from 300 to 2700, the halfway value is 900.
  return v0 * std::pow(v1 / v0, ramp(t, t0, t1, 0.0, 1.0));
}

Signal makeSignal(double seconds) {
  return Signal(framesFor(seconds), 0.0f);
}

void mixInto(Signal& dst, const Signal& src, double atSeconds, double gain) {
  const std::size_t at = framesFor(atSeconds);
  for (std::size_t i = 0; i < src.size() && at + i < dst.size(); ++i)
    dst[at + i] += static_cast<float>(src[i] * gain);
}

void mixWrapped(Signal& dst, const Signal& src, double atSeconds, double gain) {
  if (dst.empty()) return;
  const std::size_t at = framesFor(atSeconds) % dst.size();
  for (std::size_t i = 0; i < src.size(); ++i)
    dst[(at + i) % dst.size()] += static_cast<float>(src[i] * gain);
}

void scale(Signal& s, double gain) {
  for (float& v : s) v = static_cast<float>(v * gain);
}

void normalize(Signal& s, double peak) {
  float top = 0.0f;
  for (float v : s) top = std::max(top, std::fabs(v));
  if (top > 0.0f) scale(s, peak / top);
}

void fadeIn(Signal& s, double seconds) {
  const std::size_t n = std::min(framesFor(seconds), s.size());
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<float>(s[i] * static_cast<double>(i) / n);
}

void fadeOut(Signal& s, double seconds) {
  const std::size_t n = std::min(framesFor(seconds), s.size());
  for (std::size_t i = 0; i < n; ++i) {
    float& v = s[s.size() - 1 - i];
    v = static_cast<float>(v * static_cast<double>(i) / n);
  }
}

void saturate(Signal& s, double drive) {
  // Dividing by tanh(drive) keeps a sample of 1 at 1, while quiet samples rise by about drive /
  // tanh(drive), roughly 2.5 times for a drive of 2.5.
  const double norm = std::tanh(drive);
  for (float& v : s) v = static_cast<float>(std::tanh(drive * v) / norm);
}

void removeDc(Signal& s) {
  highpassAll(s, 20.0);
}

void lowpassAll(Signal& s, double freq, double q) {
  Biquad f;
  f.lowpass(freq, q);
  for (float& v : s) v = f(v);
}

void highpassAll(Signal& s, double freq, double q) {
  Biquad f;
  f.highpass(freq, q);
  for (float& v : s) v = f(v);
}

void echo(Signal& s, double delaySeconds, double feedback, double mix, bool wrap) {
  // At least one slot, so the modulo below has a nonzero divisor.
  const std::size_t d = std::max<std::size_t>(1, framesFor(delaySeconds));
  std::vector<float> line(d, 0.0f);
  std::size_t pos = 0;
  const Signal dry = s;
  const int passes = wrap ? 2 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    for (std::size_t i = 0; i < s.size(); ++i) {
      const float delayed = line[pos];
      line[pos] = static_cast<float>(dry[i] + delayed * feedback);
      pos = (pos + 1) % d;
      // With wrap, the first pass only fills the delay line; the second starts with the end of the
      // signal still in it. The first repeat is heard at mix, the next at mix * feedback.
      if (pass == passes - 1) s[i] = static_cast<float>(dry[i] + delayed * mix);
    }
  }
}

Wave mono(Signal s) {
  Wave w;
  w.channels = 1;
  w.samples = std::move(s);
  return w;
}

Wave stereo(const Signal& left, const Signal& right) {
  Wave w;
  w.channels = 2;
  const std::size_t n = std::min(left.size(), right.size());
  w.samples.resize(2 * n);
  for (std::size_t i = 0; i < n; ++i) {
    w.samples[2 * i] = left[i];
    w.samples[2 * i + 1] = right[i];
  }
  return w;
}

}  // namespace dl::soundgen
