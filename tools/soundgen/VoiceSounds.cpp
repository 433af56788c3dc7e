// Voices: a buzzing glottal source through three vowel formants, with pitch, vowel, loudness
// and breath given over time. Pain, death, laughter and groans differ in those curves.
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "tools/soundgen/Recipes.h"

namespace dl::soundgen {

namespace {

struct Vowel {
  double f1, f2, f3;
};
constexpr Vowel kA{800, 1150, 2900};
constexpr Vowel kO{450, 800, 2830};
constexpr Vowel kU{325, 700, 2530};
constexpr Vowel kE{400, 2000, 2550};
constexpr Vowel kI{290, 1870, 2800};
constexpr Vowel kUh{600, 1170, 2390};
constexpr Vowel kVowels[] = {kA, kO, kU, kE, kI, kUh};

// Clamping k lets callers pass a plain time ratio that runs below 0 or past 1, and the result then
// stays on a or b. Halfway from kA to kO gives formants at 625, 975 and 2865 Hz.
Vowel mixVowel(const Vowel& a, const Vowel& b, double k) {
  k = std::clamp(k, 0.0, 1.0);
  return {a.f1 + (b.f1 - a.f1) * k, a.f2 + (b.f2 - a.f2) * k, a.f3 + (b.f3 - a.f3) * k};
}

// Each function takes the time in seconds from the start of the sound. speak calls pitch, loudness
// and breath for every sample, but vowel only once per 32 samples.
struct Curves {
  std::function<double(double)> pitch;  // Hz
  std::function<Vowel(double)> vowel;
  std::function<double(double)> loudness;  // of the voiced part, 0..1
  std::function<double(double)> breath;    // level of the noise that also excites the formants
};

// `roughness` is slow random pitch wander (a strained or monstrous voice has more).
Signal speak(Rng& rng, double seconds, const Curves& c, double roughness) {
  Signal s = makeSignal(seconds);
  Osc glottis;
  Biquad f1, f2, f3, air;
  air.lowpass(4500.0);
  double wander = 0.0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = timeOf(i);
    // Retuning the filters is limited to every 32nd sample to save work. The test also holds at i
    // = 0, so the formants are set before the first sample passes through them.
    if (i % 32 == 0) {
      const Vowel v = c.vowel(t);
      // Dividing the centre by a fixed number of hertz makes the Q follow the formant, so the
      // bandwidth stays the same while the vowel moves: 800 / 90 is about 8.9, 325 / 90 about 3.6.
      f1.bandpass(v.f1, v.f1 / 90.0);
      f2.bandpass(v.f2, v.f2 / 110.0);
      f3.bandpass(v.f3, v.f3 / 170.0);
    }
    // A leaky average over roughly 200 samples turns white noise into slow drift. It also shrinks
    // the spread to about a twentieth, which the factor 8 below partly makes up for.
    wander = 0.995 * wander + 0.005 * rng.bipolar();
    const double f0 = c.pitch(t) * (1.0 + roughness * 8.0 * wander);
    const auto x = static_cast<float>(-glottis.saw(f0) * c.loudness(t) + c.breath(t) * rng.bipolar());
    const double y = f1(x) + 0.6 * f2(x) + 0.3 * f3(x);
    s[i] = air(static_cast<float>(y));
  }
  removeDc(s);
  return s;
}

// Normalizing comes last so that the peak holds whatever the fade, echo or saturation did to the
// level before.
Wave finish(Signal s, double peak) {
  fadeOut(s, 0.03);
  normalize(s, peak);
  return mono(std::move(s));
}

}  // namespace

Wave playerHurt(Rng& rng) {
  const double top = rng.range(200.0, 220.0);
  auto loud = [](double t) { return attackDecay(t, 0.015, 0.12); };
  // Breath climbs from 0.25 to 0.55 of the voiced loudness between 0.1 and 0.4 s, so the cry turns
  // airy as it dies.
  const Curves c{[=](double t) { return glide(t, 0.0, 0.3, top, 140.0); },
                 [](double t) { return mixVowel(kUh, kU, t / 0.35); }, loud,
                 [=](double t) { return (0.25 + 0.3 * ramp(t, 0.1, 0.4, 0.0, 1.0)) * loud(t); }};
  return finish(speak(rng, 0.45, c, 0.004), 0.8);
}

Wave playerDeath(Rng& rng) {
  const double top = rng.range(180.0, 200.0);
  auto loud = [](double t) { return ramp(t, 0.0, 0.03, 0.0, 1.0) * (t < 0.4 ? 1.0 : decay(t - 0.4, 0.5)); };
  const Curves c{
      [=](double t) {
        // A 6 Hz tremble whose depth grows from 0.6% of the pitch at 0.2 s to 3% at 1 s.
        const double shake = 1.0 + 0.03 * ramp(t, 0.2, 1.0, 0.2, 1.0) * std::sin(2.0 * kPi * 6.0 * t);
        return glide(t, 0.0, 1.2, top, 85.0) * shake;
      },
      [](double t) { return t < 0.5 ? mixVowel(kA, kO, t / 0.5) : mixVowel(kO, kU, (t - 0.5) / 0.7); }, loud,
      [=](double t) { return ramp(t, 0.0, 1.3, 0.3, 0.6) * loud(t); }};
  return finish(speak(rng, 1.4, c, 0.006), 0.8);
}

Wave enemyDeath(Rng& rng) {
  const double top = rng.range(150.0, 170.0);
  auto loud = [](double t) { return attackDecay(t, 0.02, 0.3); };
  const Curves c{[=](double t) { return glide(t, 0.0, 0.9, top, 70.0); },
                 [](double t) { return mixVowel(kO, kUh, t / 0.8); }, loud,
                 [=](double t) { return 0.35 * loud(t); }};
  return finish(speak(rng, 1.0, c, 0.012), 0.8);
}

Wave bossLaugh(Rng& rng) {
  // "Ha" six times: a breathy onset, then the vowel, each a little lower and quieter.
  constexpr double kStep = 0.27;
  constexpr int kCount = 6;
  const double base = rng.range(118.0, 132.0);
  // The pitch sags by 10% within each "ha" and jumps back at the next, on top of the slow glide
  // across the whole laugh. The octave factor lets both voices share this curve.
  auto pitch = [=](double t, double octave) {
    const double within = std::fmod(t, kStep);
    return octave * glide(t, 0.0, 1.9, base, 85.0) * (1.0 - 0.1 * within / kStep);
  };
  auto loudness = [=](double t) {
    // Splits the time into a syllable number and the time inside it: t = 0.9 gives n = 3 and
    // within = 0.09, at a level of 1 - 0.24 = 0.76.
    const int n = static_cast<int>(t / kStep);
    if (n >= kCount) return 0.0;
    const double within = t - n * kStep;
    const double hold = n == kCount - 1 ? 0.3 : 0.14;
    const double body = within < 0.05 + hold ? 1.0 : decay(within - 0.05 - hold, 0.02);
    return ramp(within, 0.03, 0.05, 0.0, 1.0) * body * (1.0 - 0.08 * n);
  };
  auto breath = [=](double t) {
    // The syllables end at 1.62 s but the signal lasts 2 s. Without this test fmod would wrap
    // round and start another breathy onset in the tail.
    if (t >= kStep * kCount) return 0.0;
    const double within = std::fmod(t, kStep);
    return within < 0.05 ? 1.5 * bell(within, 0.0, 0.06) : 0.3 * loudness(t);
  };
  auto vowel = [=](double t) { return mixVowel(kA, kUh, std::fmod(t, kStep) / kStep); };
  Signal voice = speak(rng, 2.0, {[=](double t) { return pitch(t, 1.0); }, vowel, loudness, breath}, 0.01);
  // A second voice an octave down makes it big and menacing.
  mixInto(voice, speak(rng, 2.0, {[=](double t) { return pitch(t, 0.5); }, vowel, loudness, breath}, 0.01),
          0.0, 0.6);
  echo(voice, 0.09, 0.2, 0.15);
  saturate(voice, 1.3);
  return finish(std::move(voice), 0.85);
}

Wave zombieGroan(Rng& rng) {
  const double base = rng.range(70.0, 80.0);
  const double throb = rng.range(3.5, 4.5);
  auto loud = [](double t) {
    // Vocal fry: the sound rattles at a low rate.
    return ramp(t, 0.0, 0.2, 0.0, 1.0) * ramp(t, 1.3, 1.75, 1.0, 0.0) *
           (0.6 + 0.4 * std::fabs(std::sin(2.0 * kPi * 17.0 * t)));
  };
  const Curves c{[=](double t) { return base * (1.0 + 0.08 * std::sin(2.0 * kPi * throb * t)); },
                 [](double t) {
                   const double k = 0.5 - 0.5 * std::cos(2.0 * kPi * t / 1.8);
                   return t < 0.9 ? mixVowel(kO, kU, k) : mixVowel(kA, kO, 1.0 - k);
                 },
                 loud, [=](double t) { return 0.35 * loud(t); }};
  Signal s = speak(rng, 1.8, c, 0.03);
  lowpassAll(s, 2500.0);
  saturate(s, 1.5);
  return finish(std::move(s), 0.85);
}

Wave zombieAttack(Rng& rng) {
  const Curves c{
      [](double t) { return t < 0.2 ? glide(t, 0.0, 0.2, 120.0, 220.0) : glide(t, 0.2, 0.6, 220.0, 100.0); },
      [](double t) { return mixVowel(kA, kE, bell(t, 0.05, 0.45)); },
      [](double t) { return attackDecay(t, 0.03, 0.35); },
      [](double t) { return 0.6 * attackDecay(t, 0.03, 0.35); }};
  Signal s = speak(rng, 0.8, c, 0.04);
  saturate(s, 3.0);
  // Brings the voice to a known peak after the saturation, so the hit's gain of 0.7 keeps the same
  // balance against it.
  normalize(s, 0.8);
  // The swipe landing.
  Signal hit = makeSignal(0.2);
  Osc o;
  Biquad lp;
  lp.lowpass(900.0);
  for (std::size_t i = 0; i < hit.size(); ++i)
    hit[i] = static_cast<float>((o.sine(90.0) + lp(static_cast<float>(rng.bipolar()))) *
                                attackDecay(timeOf(i), 0.002, 0.04));
  mixInto(s, hit, 0.3, 0.7);
  return finish(std::move(s), 0.85);
}

Wave radioVoice(Rng& rng) {
  // A few syllables of gibberish speech through a narrow, crunchy radio band.
  struct Syllable {
    double start, length, pitch;
    Vowel from, to;
  };
  // current() falls back on back(), so the list must never be empty; the fixed 4 sees to that.
  std::vector<Syllable> syllables(static_cast<std::size_t>(4 + rng.pick(4)));
  double at = 0.06;
  const double base = rng.range(115.0, 150.0);
  for (std::size_t i = 0; i < syllables.size(); ++i) {
    Syllable& s = syllables[i];
    s.start = at;
    s.length = rng.range(0.1, 0.2);
    // The last syllable is 10% lower, like the end of a sentence.
    s.pitch = base * (1.0 + 0.15 * rng.bipolar()) * (i + 1 == syllables.size() ? 0.9 : 1.0);
    // The 6 must match the number of entries in kVowels.
    s.from = kVowels[rng.pick(6)];
    s.to = kVowels[rng.pick(6)];
    // The shortest gap, 0.03 s, is as long as the hiss window below, so the hiss never overlaps
    // the syllable before it.
    at += s.length + rng.range(0.03, 0.09);
  }
  const double end = at;
  // The syllable sounding at t, or the next one to come.
  auto current = [syllables](double t) -> const Syllable& {
    for (const Syllable& s : syllables)
      if (t < s.start + s.length) return s;
    return syllables.back();
  };
  const Curves c{[=](double t) {
                   const Syllable& s = current(t);
                   return s.pitch * glide(t, s.start, s.start + s.length, 1.05, 0.95);
                 },
                 [=](double t) {
                   const Syllable& s = current(t);
                   // In a gap this ratio is negative and mixVowel clamps it to 0, so the hiss is
                   // already shaped by the coming syllable's first vowel.
                   return mixVowel(s.from, s.to, (t - s.start) / s.length);
                 },
                 [=](double t) {
                   const Syllable& s = current(t);
                   return t >= s.start && t < s.start + s.length
                              ? 0.2 + 0.8 * bell(t, s.start, s.start + s.length)
                              : 0.0;
                 },
                 [=](double t) {
                   // Consonant hiss just before each syllable, breath under the vowel.
                   const Syllable& s = current(t);
                   if (t >= s.start - 0.03 && t < s.start) return 3.0 * bell(t, s.start - 0.03, s.start);
                   return t >= s.start && t < s.start + s.length ? 0.2 : 0.0;
                 }};
  Signal s = speak(rng, end + 0.15, c, 0.008);
  highpassAll(s, 400.0);
  lowpassAll(s, 2800.0);
  saturate(s, 2.0);
  normalize(s, 0.8);
  // Squelch bursts where the transmission opens and closes.
  Signal squelch = makeSignal(0.03);
  Biquad hp;
  hp.highpass(1500.0);
  for (float& v : squelch) v = static_cast<float>(hp(static_cast<float>(rng.bipolar())) * 0.4);
  // The bursts are added after the band filters, so their content above 2800 Hz survives. The
  // closing one ends at end + 0.13, inside the signal's end + 0.15.
  mixInto(s, squelch, 0.0);
  mixInto(s, squelch, end + 0.1);
  return finish(std::move(s), 0.75);
}

}  // namespace dl::soundgen
