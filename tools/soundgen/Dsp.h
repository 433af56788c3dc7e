#pragma once
// The generator's building blocks: a seeded random source, oscillators, filters, envelopes
// and a few whole-signal operations. Everything is plain arithmetic on doubles, so one seed
// always gives the same samples.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace dl::soundgen {

inline constexpr int kRate = 44100;
inline constexpr double kPi = 3.14159265358979323846;

using Signal = std::vector<float>;  // mono, kRate samples per second

// A finished sound: interleaved samples in -1..1, one or two channels.
struct Wave {
  int channels = 1;
  std::vector<float> samples;
  std::size_t frames() const { return samples.size() / static_cast<std::size_t>(channels); }
};

class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next();
  double uniform();  // [0, 1)
  double bipolar();  // [-1, 1)
  double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
  int pick(int count);  // 0 .. count-1

 private:
  std::uint64_t state_;
};

// Second-order filter (RBJ cookbook forms); the setters may be called mid-signal to sweep.
class Biquad {
 public:
  void lowpass(double freq, double q = 0.7071);
  void highpass(double freq, double q = 0.7071);
  void bandpass(double freq, double q);  // 0 dB at the centre
  float operator()(float x);

 private:
  void set(double b0, double b1, double b2, double a0, double a1, double a2);
  double b0_ = 1.0, b1_ = 0.0, b2_ = 0.0, a1_ = 0.0, a2_ = 0.0;
  double z1_ = 0.0, z2_ = 0.0;
};

// Phase-accumulating oscillator; each call advances one sample at the given frequency.
class Osc {
 public:
  explicit Osc(double phase = 0.0) : phase_(phase) {}
  float sine(double freq);
  float saw(double freq);  // band-limited edges
  float square(double freq, double duty = 0.5);
  float triangle(double freq);

 private:
  double advance(double freq);
  double phase_;
};

std::size_t framesFor(double seconds);
double timeOf(std::size_t frame);
double midiToHz(double note);

// Envelopes, all 0 before their start.
double decay(double t, double tau);
double attackDecay(double t, double attack, double tau);
// sin² window over [start, end].
double bell(double t, double start, double end);
double ramp(double t, double t0, double t1, double v0, double v1);
// Exponential glide from v0 to v1 (both > 0) over [t0, t1].
double glide(double t, double t0, double t1, double v0, double v1);

Signal makeSignal(double seconds);
void mixInto(Signal& dst, const Signal& src, double atSeconds, double gain = 1.0);
// Adds `src` at `atSeconds`, wrapping past the end back to the start (for seamless loops).
void mixWrapped(Signal& dst, const Signal& src, double atSeconds, double gain = 1.0);
void scale(Signal& s, double gain);
void normalize(Signal& s, double peak);
void fadeIn(Signal& s, double seconds);
void fadeOut(Signal& s, double seconds);
// tanh saturation, level-preserving for small signals.
void saturate(Signal& s, double drive);
void removeDc(Signal& s);
void lowpassAll(Signal& s, double freq, double q = 0.7071);
void highpassAll(Signal& s, double freq, double q = 0.7071);
// Feedback echo; `wrap` runs it around the signal twice so a loop's start hears its end.
void echo(Signal& s, double delaySeconds, double feedback, double mix, bool wrap = false);

Wave mono(Signal s);
Wave stereo(const Signal& left, const Signal& right);

}  // namespace dl::soundgen
