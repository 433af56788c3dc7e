// Interface sounds: short clean tones that read as "pressed", "won", "lost", "gained".
#include <cmath>

#include "tools/soundgen/Recipes.h"

namespace dl::soundgen {

namespace {

// A struck, bell-like note: a few partials, the higher ones fading first.
void addBell(Signal& s, double at, double freq, double tau, double gain) {
  // The first three partials are harmonic; 4.2 is deliberately off the series, which gives the
  // struck-metal edge. The amplitudes add up to 1.77, so callers must normalize after mixing.
  static constexpr double kRatio[] = {1.0, 2.0, 3.0, 4.2};
  static constexpr double kAmp[] = {1.0, 0.45, 0.22, 0.1};
  Signal note = makeSignal(tau * 6.0);
  for (int k = 0; k < 4; ++k) {
    // A fresh oscillator per partial starts its phase at zero, and the loop adds into the same
    // note buffer.
    Osc o;
    for (std::size_t i = 0; i < note.size(); ++i) {
      const double t = timeOf(i);
      // The divisor shortens the higher partials: with tau 0.25 the four decay constants are about
      // 0.25, 0.147, 0.104 and 0.081 s.
      note[i] += static_cast<float>(kAmp[k] * o.sine(freq * kRatio[k]) *
                                    attackDecay(t, 0.004, tau / (1.0 + 0.7 * k)));
    }
  }
  mixInto(s, note, at, gain);
}

}  // namespace

Wave button(Rng& rng) {
  Signal s = makeSignal(0.09);
  Osc a, b;
  Biquad hp;
  hp.highpass(3000.0);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = timeOf(i);
    const double f = glide(t, 0.0, 0.02, 1800.0, 1250.0);
    const double tone = 0.8 * a.sine(f) + 0.2 * b.sine(2.0 * f);
    // The noise takes one draw per sample, so changing the buffer length also changes how much of
    // the random stream is used.
    const double click = hp(static_cast<float>(rng.bipolar())) * decay(t, 0.002);
    s[i] = static_cast<float>(tone * attackDecay(t, 0.002, 0.018) + 0.3 * click);
  }
  fadeOut(s, 0.01);
  // Scaling comes after the fade, so the peak is measured on the signal as it will be heard.
  normalize(s, 0.7);
  return mono(std::move(s));
}

Wave fdButton(Rng& rng) {
  Signal s = makeSignal(0.22);
  // Pairs of start time and frequency. The second note is a fifth above the first (3:2), and 0.07
  // + 0.15 s ends exactly at the 0.22 s buffer length.
  const double notes[2][2] = {{0.0, 660.0}, {0.07, 990.0}};
  for (const auto& n : notes) {
    Signal tone = makeSignal(0.15);
    Osc tri, oct;
    const double detune = 1.0 + 0.002 * rng.bipolar();
    for (std::size_t i = 0; i < tone.size(); ++i) {
      const double t = timeOf(i);
      // Only the triangle is detuned, by at most 0.2%, so it drifts slowly against the octave
      // sine. That sine also supplies an even harmonic, which a triangle wave lacks.
      tone[i] = static_cast<float>((0.7 * tri.triangle(n[1] * detune) + 0.3 * oct.sine(2.0 * n[1])) *
                                   attackDecay(t, 0.003, 0.045));
    }
    mixInto(s, tone, n[0]);
  }
  fadeOut(s, 0.02);
  normalize(s, 0.65);
  return mono(std::move(s));
}

Wave win(Rng& rng) {
  Signal s = makeSignal(1.7);
  const double arpeggio[] = {72, 76, 79, 84};  // C major, rising to the octave
  for (int i = 0; i < 4; ++i) {
    const double freq = midiToHz(arpeggio[i]) * (1.0 + 0.001 * rng.bipolar());
    // The last bell starts at 0.33 s and rings longer. Its note is 6 * 0.7 = 4.2 s, well past this
    // 1.7 s buffer, so the fade below has to close a tail that is still sounding.
    addBell(s, 0.11 * i, freq, i == 3 ? 0.7 : 0.25, i == 3 ? 1.0 : 0.8);
  }
  // A soft chord under the last note.
  Signal pad = makeSignal(1.3);
  for (double note : {72.0, 76.0, 79.0}) {
    Osc o;
    for (std::size_t i = 0; i < pad.size(); ++i) {
      const double t = timeOf(i);
      // Dividing by three keeps the summed chord at the level of one voice.
      pad[i] += static_cast<float>(o.triangle(midiToHz(note)) * attackDecay(t, 0.05, 0.5) / 3.0);
    }
  }
  mixInto(s, pad, 0.33, 0.35);
  // The echo runs before the fade so that its repeats are faded too.
  echo(s, 0.13, 0.3, 0.25);
  fadeOut(s, 0.15);
  normalize(s, 0.75);
  return mono(std::move(s));
}

Wave lost(Rng& rng) {
  Signal s = makeSignal(1.9);
  // Falling by semitones, the last note sagging and wavering: the classic "failed" figure.
  const double steps[] = {67, 66, 65, 64};
  for (int i = 0; i < 4; ++i) {
    const bool last = i == 3;
    const double start = 0.3 * i;
    // Notes start 0.3 s apart, and each short one lasts 0.28 s plus a 0.1 s release, so it
    // overlaps the next by 0.08 s.
    const double len = last ? 0.95 : 0.28;
    Signal note = makeSignal(len + 0.1);
    Osc saw, sub;
    Biquad lp;
    lp.lowpass(1300.0, 0.9);
    const double base = midiToHz(steps[i]) * (1.0 + 0.002 * rng.bipolar());
    for (std::size_t k = 0; k < note.size(); ++k) {
      const double t = timeOf(k);
      double f = base;
      if (last)
        f *= (1.0 + 0.018 * std::sin(2.0 * kPi * 5.5 * t) * ramp(t, 0.1, 0.5, 0.0, 1.0)) *
             glide(t, 0.2, len, 1.0, 0.97);
      // Quick rise, hold until len, then a release; the last note also fades slowly while held.
      const double env = ramp(t, 0.0, 0.02, 0.0, 1.0) * (t < len ? 1.0 : decay(t - len, 0.03)) *
                         (last ? decay(t, 0.9) : 1.0);
      note[k] = static_cast<float>(lp(static_cast<float>(0.8 * saw.saw(f) + 0.2 * sub.sine(f / 2.0))) * env);
    }
    mixInto(s, note, start);
  }
  fadeOut(s, 0.1);
  normalize(s, 0.7);
  return mono(std::move(s));
}

Wave levelUp(Rng& rng) {
  Signal s = makeSignal(1.15);
  const double notes[] = {72, 76, 79, 84, 88, 91};
  for (int i = 0; i < 6; ++i) {
    Signal n = makeSignal(0.35);
    Osc o;
    Biquad lp;
    lp.lowpass(4000.0);
    const double f = midiToHz(notes[i]);
    for (std::size_t k = 0; k < n.size(); ++k)
      n[k] = static_cast<float>(lp(o.square(f, 0.25)) * attackDecay(timeOf(k), 0.002, 0.1));
    mixInto(s, n, 0.06 * i, 0.6);
  }
  // Sparkle: two high partials with a fast tremolo.
  Signal sparkle = makeSignal(0.7);
  Osc a, b;
  // The tremolo rate is the only random draw in this sound; the note run is fixed.
  const double wobble = rng.range(11.0, 13.0);
  for (std::size_t k = 0; k < sparkle.size(); ++k) {
    const double t = timeOf(k);
    sparkle[k] =
        static_cast<float>((a.sine(midiToHz(96)) + 0.7 * b.sine(midiToHz(100))) *
                           (0.6 + 0.4 * std::sin(2.0 * kPi * wobble * t)) * attackDecay(t, 0.01, 0.25));
  }
  mixInto(s, sparkle, 0.33, 0.25);
  removeDc(s);  // the narrow pulse wave carries a DC offset
  echo(s, 0.09, 0.35, 0.3);
  fadeOut(s, 0.1);
  normalize(s, 0.72);
  return mono(std::move(s));
}

Wave pickup(Rng& rng) {
  Signal s = makeSignal(0.3);
  Osc a, b;
  const double top = rng.range(1450.0, 1550.0);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = timeOf(i);
    const double first = a.sine(glide(t, 0.0, 0.08, 700.0, top)) * attackDecay(t, 0.003, 0.06);
    // The oscillator is not advanced until 0.07 s, so the second tone starts at phase zero. It
    // enters just before the first tone's glide ends at 0.08 s.
    const double second = t >= 0.07 ? b.sine(2100.0) * attackDecay(t - 0.07, 0.003, 0.09) : 0.0;
    s[i] = static_cast<float>(first + 0.8 * second);
  }
  fadeOut(s, 0.03);
  normalize(s, 0.7);
  return mono(std::move(s));
}

Wave hitMarker(Rng& rng) {
  // A dry, high tick that reads over gunfire without masking it: a short metallic ping on a
  // noise click, done in 80 ms so rapid hits stay apart.
  Signal s = makeSignal(0.08);
  Osc a, b;
  Biquad hp;
  hp.highpass(4000.0);
  const double f = rng.range(2550.0, 2650.0);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = timeOf(i);
    // The 1.51 ratio keeps the two sines from sharing a harmonic series, so they read as metal
    // rather than a musical note.
    const double ping = (0.7 * a.sine(f) + 0.3 * b.sine(f * 1.51)) * attackDecay(t, 0.001, 0.015);
    const double click = hp(static_cast<float>(rng.bipolar())) * decay(t, 0.0015);
    s[i] = static_cast<float>(ping + 0.5 * click);
  }
  fadeOut(s, 0.01);
  normalize(s, 0.6);
  return mono(std::move(s));
}

}  // namespace dl::soundgen
