#include "effects.h"

#include <cmath>

namespace sound_gen {
namespace {

// Harmonic bell partials: bright at the strike, the fundamental rings on.
const std::vector<Partial> kChime = {
    {1.0, 1.0, 0.45}, {2.0, 0.45, 0.22}, {3.0, 0.22, 0.12}, {4.16, 0.1, 0.07}};
const std::vector<Partial> kGlass = {{1.0, 1.0, 0.6}, {2.76, 0.35, 0.25}, {5.4, 0.15, 0.1}};

// A short tone with odd harmonics (a soft square), for beeps and buzzers.
void AddBeep(Signal& s, double start, double length, double freq, double amp, int oddHarmonics,
             double glide = 0) {
  const std::size_t first = FramesFor(start);
  const std::size_t n = FramesFor(length);
  double phase = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double f = freq * (1.0 + glide * t / length);
    phase += kTwoPi * f / kRate;
    double v = 0;
    for (int k = 0; k < oddHarmonics; ++k) {
      const int h = 2 * k + 1;
      if (f * h < kRate * 0.45) v += std::sin(phase * h) / (h * h * 0.5 + 0.5);
    }
    s.Add(first + i, 0, amp * GateEnvelope(t, length, 0.004, 0.03) * v);
  }
}

// Noise through a band-pass whose centre glides from `fromHz` to `toHz`, shaped by a sine-squared swell.
void AddSweep(Signal& s, Rng& rng, double start, double length, double fromHz, double toHz, double amp) {
  StateVariableFilter svf;
  const std::size_t first = FramesFor(start);
  const std::size_t n = FramesFor(length);
  for (std::size_t i = 0; i < n; ++i) {
    const double x = static_cast<double>(i) / static_cast<double>(n);
    const double cutoff = fromHz * std::pow(toHz / fromHz, x);
    const double swell = std::pow(std::sin(kPi * std::pow(x, 0.7)), 2.0);
    s.Add(first + i, 0, amp * swell * svf.Process(rng.Bipolar(), cutoff, 2.2));
  }
}

Signal Finish(Signal s, double peak) {
  FadeEdges(s, 0.002);
  Normalize(s, peak);
  return s;
}

}  // namespace

Signal ButtonClick() {
  Signal s = Signal::Mono(0.05);
  Rng rng(11);
  AddStrike(s, 0, 0.0, 1900, 1.0, 0.0005, {{1.0, 1.0, 0.008}, {2.3, 0.3, 0.004}}, 0.05);
  for (std::size_t i = 0; i < FramesFor(0.003); ++i)
    s.Add(i, 0, 0.5 * rng.Bipolar() * (1.0 - i / 132.0));
  return Finish(s, 0.55);
}

Signal BackClick() {
  Signal s = Signal::Mono(0.08);
  const std::size_t n = s.Frames();
  double phase = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    phase += kTwoPi * (950.0 - 350.0 * std::min(1.0, t / 0.03)) / kRate;
    s.Add(i, 0, StrikeEnvelope(t, 0.001, 0.014) * (std::sin(phase) + 0.2 * std::sin(2 * phase)));
  }
  return Finish(s, 0.5);
}

Signal PlayWhoosh() {
  Signal s = Signal::Mono(0.8);
  Rng rng(12);
  AddSweep(s, rng, 0.0, 0.78, 250, 3200, 1.0);
  // A rising tone under the air gives the whoosh a sense of lift-off.
  double phase = 0;
  for (std::size_t i = 0; i < FramesFor(0.7); ++i) {
    const double x = static_cast<double>(i) / FramesFor(0.7);
    phase += kTwoPi * (180.0 + 420.0 * x * x) / kRate;
    s.Add(i, 0, 0.08 * std::sin(kPi * x) * std::sin(phase));
  }
  return Finish(s, 0.7);
}

Signal CheckpointChime() {
  Signal s = Signal::Mono(1.0);
  AddStrike(s, 0, 0.00, MidiToHz(81), 0.8, 0.002, kChime, 0.95);  // A5
  AddStrike(s, 0, 0.09, MidiToHz(88), 1.0, 0.002, kChime, 0.9);   // E6
  return Finish(s, 0.7);
}

Signal StarChime() {
  Signal s = Signal::Mono(1.4);
  Rng rng(14);
  const double notes[] = {84, 88, 91, 96};  // C6 E6 G6 C7
  for (int i = 0; i < 4; ++i) {
    AddStrike(s, 0, 0.06 * i, MidiToHz(notes[i]), 0.7, 0.001, kGlass, 1.2);
    AddStrike(s, 0, 0.06 * i + 0.004, MidiToHz(notes[i]) * 1.004, 0.3, 0.001, kGlass, 1.1);  // shimmer
  }
  // Sparkle: sparse high grains fading out.
  for (int g = 0; g < 40; ++g) {
    const double at = 0.05 + rng.Uniform() * 0.9;
    AddStrike(s, 0, at, 4000 + rng.Uniform() * 5000, 0.08 * (1.0 - at), 0.0005, {{1.0, 1.0, 0.015}}, 0.08);
  }
  return Finish(s, 0.7);
}

Signal LevelComplete() {
  Signal s = Signal::Mono(2.8);
  // A rising call, then the held tonic chord.
  const double run[] = {67, 72, 76};  // G4 C5 E5
  for (int i = 0; i < 3; ++i)
    AddBrass(s, 0.14 * i, 0.12, MidiToHz(run[i]), 0.5, 0.0, 0.5);
  AddBrass(s, 0.42, 0.22, MidiToHz(79), 0.55, 0.0, 0.5);  // G5
  const double chord[] = {72, 76, 79, 84};                // C5 E5 G5 C6
  for (double n : chord)
    AddBrass(s, 0.72, 1.6, MidiToHz(n), 0.35, 0.004, 0.5);
  AddStrike(s, 0, 0.72, MidiToHz(96), 0.25, 0.001, kChime, 1.8);  // a bell on top
  return Finish(s, 0.8);
}

Signal LevelFail() {
  Signal s = Signal::Mono(2.6);
  // Falling half steps, the last one drooping: the classic "too bad".
  AddBrass(s, 0.00, 0.30, MidiToHz(67), 0.5, 0.0, 0.5);    // G4
  AddBrass(s, 0.36, 0.30, MidiToHz(66), 0.5, 0.0, 0.5);    // F#4
  AddBrass(s, 0.72, 0.30, MidiToHz(65), 0.5, 0.0, 0.5);    // F4
  AddBrass(s, 1.08, 1.2, MidiToHz(64), 0.55, 0.012, 0.5);  // E4, with a wide wobble
  Signal low = Signal::Mono(2.6);
  AddBrass(low, 1.08, 1.2, MidiToHz(52), 0.3, 0.012, 0.5);
  for (std::size_t i = 0; i < s.samples.size(); ++i)
    s.samples[i] += low.samples[i];
  return Finish(s, 0.75);
}

Signal ReadyToTakeOff() {
  Signal s = Signal::Mono(2.1);
  Rng rng(17);
  AddBeep(s, 0.00, 0.12, 988, 0.5, 3);  // B5
  AddBeep(s, 0.22, 0.12, 988, 0.5, 3);
  AddBeep(s, 0.44, 0.30, 1319, 0.55, 3);  // E6: go
  AddSweep(s, rng, 0.6, 1.45, 150, 2500, 0.9);
  // Turbines spooling up.
  double phase = 0;
  const std::size_t first = FramesFor(0.6), n = FramesFor(1.45);
  for (std::size_t i = 0; i < n; ++i) {
    const double x = static_cast<double>(i) / static_cast<double>(n);
    phase += kTwoPi * (220.0 + 900.0 * x) / kRate;
    s.Add(first + i, 0, 0.12 * std::sin(kPi * x) * (std::sin(phase) + 0.3 * std::sin(3 * phase)));
  }
  return Finish(s, 0.75);
}

Signal Crash() {
  Signal s = Signal::Mono(2.2);
  Rng rng(18);
  // The thump: a sine whose pitch falls fast, with a hard attack.
  double phase = 0;
  for (std::size_t i = 0; i < FramesFor(0.9); ++i) {
    const double t = static_cast<double>(i) / kRate;
    phase += kTwoPi * (38.0 + 90.0 * std::exp(-t / 0.06)) / kRate;
    s.Add(i, 0, 1.0 * StrikeEnvelope(t, 0.002, 0.28) * std::sin(phase));
  }
  // The burst: noise whose brightness falls with its level.
  OnePole lp, lp2;
  for (std::size_t i = 0; i < s.Frames(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double cutoff = 250.0 + 7000.0 * std::exp(-t / 0.25);
    const double v = lp2.Process(lp.Process(rng.Bipolar(), cutoff), cutoff);
    s.Add(i, 0, 1.6 * StrikeEnvelope(t, 0.003, 0.45) * v);
  }
  // Debris: scattered crackles settling.
  for (int g = 0; g < 70; ++g) {
    const double at = 0.05 + std::pow(rng.Uniform(), 1.8) * 1.7;
    const double amp = 0.35 * std::exp(-at / 0.7) * (0.5 + rng.Uniform());
    const std::size_t first = FramesFor(at);
    const std::size_t n = FramesFor(0.004 + rng.Uniform() * 0.01);
    OnePole grain;
    const double cutoff = 1500 + rng.Uniform() * 5000;
    for (std::size_t i = 0; i < n; ++i)
      s.Add(first + i, 0,
            amp * (1.0 - static_cast<double>(i) / n) * grain.Process(rng.Bipolar(), cutoff) * 3.0);
  }
  return Finish(s, 0.9);
}

Signal NotEnough() {
  Signal s = Signal::Mono(0.42);
  AddBeep(s, 0.00, 0.12, 233, 0.6, 6, -0.06);  // B flat 3, sagging
  AddBeep(s, 0.17, 0.20, 196, 0.6, 6, -0.08);  // G3
  return Finish(s, 0.6);
}

Signal CountdownBeep() {
  Signal s = Signal::Mono(0.22);
  AddBeep(s, 0.0, 0.16, 880, 0.6, 2);
  return Finish(s, 0.6);
}

// The low-speed warning: two quick, harsh alternating tones, short enough to repeat while it holds.
Signal StallWarning() {
  Signal s = Signal::Mono(0.5);
  AddBeep(s, 0.00, 0.18, 740, 0.55, 5);  // F sharp 5
  AddBeep(s, 0.22, 0.18, 554, 0.55, 5);  // C sharp 5
  return Finish(s, 0.6);
}

}  // namespace sound_gen
