// Handling and movement: footfalls, magazine and slide clicks, blade and throw swooshes.
// Built from three gestures: a click (a noise tick with a metallic ring), a slide (swept
// band-passed noise) and a thunk (a low knock).
#include <algorithm>
#include <cmath>

#include "tools/soundgen/Recipes.h"

namespace dl::soundgen {

namespace {

// Layers filtered noise that dies within a few milliseconds over two sines that fade with the time
// constant ring. The buffer holds eight time constants, by when the ping is down to about 0.0003,
// and at least 20 ms so the noise part has room too.
void addClick(Signal& s, Rng& rng, double at, double freq, double ring, double level) {
  Signal c = makeSignal(std::max(ring * 8.0, 0.02));
  Biquad tick;
  tick.bandpass(freq, 3.0);
  Osc a, b;
  for (std::size_t i = 0; i < c.size(); ++i) {
    const double t = timeOf(i);
    const double noise = tick(static_cast<float>(rng.bipolar())) * decay(t, 0.0015);
    const double ping = (0.6 * a.sine(freq) + 0.3 * b.sine(freq * 1.53)) * decay(t, ring);
    c[i] = static_cast<float>(2.5 * noise + 0.5 * ping);
  }
  mixInto(s, c, at, level);
}

void addSlide(Signal& s, Rng& rng, double at, double length, double from, double to, double level) {
  Signal c = makeSignal(length);
  Biquad band;
  for (std::size_t i = 0; i < c.size(); ++i) {
    const double t = timeOf(i);
    // Retuning every 32 samples, about 0.7 ms, spares the trigonometry on the others. It must also
    // happen at i = 0, since an unset filter passes its input through unchanged.
    if (i % 32 == 0) band.bandpass(glide(t, 0.0, length, from, to), 2.5);
    // Rough, uneven contact rather than a smooth hiss.
    const double grain = 0.6 + 0.4 * rng.uniform();
    // The bell is 0 at both ends, so the slide starts and stops without a step and needs no fade
    // of its own.
    c[i] = static_cast<float>(4.0 * band(static_cast<float>(rng.bipolar())) * grain * bell(t, 0.0, length));
  }
  mixInto(s, c, at, level);
}

// The pitch starts at 1.5 times freq and sinks to it with a 10 ms time constant: for 180 Hz it
// begins at 270 Hz. The noise is low-passed at four times freq, so it darkens along with the
// knock.
void addThunk(Signal& s, Rng& rng, double at, double freq, double tau, double level) {
  Signal c = makeSignal(tau * 8.0);
  Osc o;
  Biquad lp;
  lp.lowpass(freq * 4.0);
  for (std::size_t i = 0; i < c.size(); ++i) {
    const double t = timeOf(i);
    c[i] = static_cast<float>(
        (o.sine(freq * (1.0 + 0.5 * std::exp(-t / 0.01))) + 0.8 * lp(static_cast<float>(rng.bipolar()))) *
        attackDecay(t, 0.001, tau));
  }
  mixInto(s, c, at, level);
}

void addSwoosh(Signal& s, Rng& rng, double at, double length, double from, double to, double level) {
  Signal c = makeSignal(length);
  Biquad band;
  for (std::size_t i = 0; i < c.size(); ++i) {
    const double t = timeOf(i);
    if (i % 32 == 0) band.bandpass(glide(t, 0.0, length, from, to), 1.5);
    c[i] = static_cast<float>(3.0 * band(static_cast<float>(rng.bipolar())) *
                              std::pow(bell(t, 0.0, length), 1.5));
  }
  mixInto(s, c, at, level);
}

// The order matters: filtering and fading can both change the loudest sample, so the peak is set
// last. Scaling leaves the faded end at zero.
Wave finish(Signal s, double peak) {
  removeDc(s);
  fadeOut(s, 0.02);
  normalize(s, peak);
  return mono(std::move(s));
}

}  // namespace

Wave footstep(Rng& rng) {
  Signal s = makeSignal(0.24);
  // Heel, then the sole's scuff; each variant draws its own weight and surface.
  addThunk(s, rng, 0.0, rng.range(75.0, 105.0), rng.range(0.022, 0.035), 1.0);
  Signal grit = makeSignal(0.08);
  Biquad lp;
  lp.lowpass(rng.range(1500.0, 3000.0));
  for (std::size_t i = 0; i < grit.size(); ++i)
    grit[i] = static_cast<float>(lp(static_cast<float>(rng.bipolar())) * attackDecay(timeOf(i), 0.002, 0.02));
  mixInto(s, grit, 0.002, rng.range(0.5, 0.8));
  // Starts at 60 ms at the latest and lasts 50 ms, so it is over by 110 ms, well inside the 240 ms
  // signal.
  addSlide(s, rng, rng.range(0.03, 0.06), 0.05, 2200.0, 1600.0, rng.range(0.15, 0.3));
  return finish(std::move(s), 0.55);
}

// Times and pitches are fixed, so variants differ only in their noise. The levels are relative to
// each other, as finish rescales the whole sum.
Wave reload(Rng& rng) {
  Signal s = makeSignal(1.1);
  addClick(s, rng, 0.03, 3200.0, 0.006, 1.0);        // magazine catch
  addSlide(s, rng, 0.06, 0.16, 1200.0, 700.0, 0.5);  // magazine out
  // Shares its start with the next click, so the low knock and the bright tick are heard as one
  // impact.
  addThunk(s, rng, 0.5, 180.0, 0.02, 0.8);           // magazine in
  addClick(s, rng, 0.5, 2500.0, 0.008, 0.9);
  addClick(s, rng, 0.58, 3600.0, 0.005, 0.8);         // seated
  addSlide(s, rng, 0.75, 0.12, 1800.0, 2600.0, 0.6);  // charging handle back
  addClick(s, rng, 0.9, 2900.0, 0.008, 1.0);          // and home
  addThunk(s, rng, 0.9, 260.0, 0.015, 0.5);
  return finish(std::move(s), 0.8);
}

// Each slide ends exactly where a click begins: 0 + 0.1 = 0.1 s and 0.2 + 0.06 = 0.26 s. Changing
// a length means moving the click as well.
Wave slideRack(Rng& rng) {
  Signal s = makeSignal(0.5);
  addSlide(s, rng, 0.0, 0.1, 1500.0, 2400.0, 0.7);
  addClick(s, rng, 0.1, 3100.0, 0.006, 0.8);
  addSlide(s, rng, 0.2, 0.06, 2600.0, 1500.0, 0.6);
  addClick(s, rng, 0.26, 3000.0, 0.01, 1.2);
  addThunk(s, rng, 0.26, 220.0, 0.015, 0.6);
  return finish(std::move(s), 0.8);
}

Wave draw(Rng& rng) {
  Signal s = makeSignal(0.55);
  addSlide(s, rng, 0.0, 0.28, 2000.0, 5000.0, 0.7);
  // Inharmonic ring of steel leaving the holster.
  Signal ring = makeSignal(0.3);
  Osc a, b, c;
  for (std::size_t i = 0; i < ring.size(); ++i)
    ring[i] = static_cast<float>((a.sine(3150.0) + 0.6 * b.sine(4730.0) + 0.4 * c.sine(6210.0)) *
                                 attackDecay(timeOf(i), 0.002, 0.12));
  // Ends exactly with the signal, 0.25 + 0.3 = 0.55 s, while the ring is still at about 8 percent
  // of its peak; the fade in finish closes it.
  mixInto(s, ring, 0.25, 0.25);
  addClick(s, rng, 0.3, 2800.0, 0.008, 0.9);
  return finish(std::move(s), 0.75);
}

Wave emptyClick(Rng& rng) {
  Signal s = makeSignal(0.12);
  addClick(s, rng, 0.005, 3400.0, 0.004, 1.0);
  addThunk(s, rng, 0.005, 400.0, 0.01, 0.3);
  return finish(std::move(s), 0.6);
}

Wave knifeSlash(Rng& rng) {
  Signal s = makeSignal(0.4);
  addSwoosh(s, rng, 0.0, 0.28, 600.0, rng.range(4000.0, 5000.0), 1.0);
  Signal shing = makeSignal(0.2);
  Osc a, b, c;
  for (std::size_t i = 0; i < shing.size(); ++i)
    shing[i] = static_cast<float>((a.sine(5200.0) + 0.7 * b.sine(6800.0) + 0.5 * c.sine(8300.0)) *
                                  attackDecay(timeOf(i), 0.005, 0.08));
  // Enters just after the swoosh peaks at 0.14 s, the middle of its 0.28 s.
  mixInto(s, shing, 0.17, 0.25);
  return finish(std::move(s), 0.8);
}

Wave grenadeThrow(Rng& rng) {
  Signal s = makeSignal(0.7);
  // Its buffer lasts 0.05 * 8 = 0.4 s, so the ring carries on under the swoosh that starts at 0.18
  // s.
  addClick(s, rng, 0.0, 2800.0, 0.05, 0.6);  // the pin's ring
  addClick(s, rng, 0.0, 4100.0, 0.04, 0.3);
  addSwoosh(s, rng, 0.18, 0.42, 400.0, 1400.0, 0.8);
  return finish(std::move(s), 0.75);
}

Wave heartbeat(Rng& rng) {
  // "Lub-dub": two muffled low thumps, the second softer and a little higher, then silence, so
  // one play per beat keeps its rhythm at any rate. A pitch drop in each thump gives the body.
  Signal s = makeSignal(0.5);
  Osc lub, dub;
  const double base = rng.range(52.0, 58.0);
  const double gapToDub = rng.range(0.15, 0.17);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = timeOf(i);
    const double first = lub.sine(glide(t, 0.0, 0.08, base * 1.6, base)) * attackDecay(t, 0.004, 0.05);
    const double td = t - gapToDub;
    const double second =
        td >= 0.0 ? dub.sine(glide(td, 0.0, 0.07, base * 1.9, base * 1.2)) * attackDecay(td, 0.004, 0.04)
                  : 0.0;
    s[i] = static_cast<float>(first + 0.7 * second);
  }
  lowpassAll(s, 400.0);
  saturate(s, 1.5);
  fadeOut(s, 0.05);
  normalize(s, 0.8);
  return mono(std::move(s));
}

}  // namespace dl::soundgen
