#include "engines.h"

#include <cmath>
#include <functional>

namespace sound_gen {
namespace {

constexpr double kLoop = kEngineLoopSeconds;

// Noise through `filter`, periodic over the loop: the filter runs round twice and the second lap is
// kept, so its state at the end matches the state the start was made with.
std::vector<double> LoopedNoise(Rng& rng, const std::function<double(double)>& filter) {
  const std::size_t n = FramesFor(kLoop);
  std::vector<double> white(n);
  for (double& w : white)
    w = rng.Bipolar();
  std::vector<double> out(n);
  for (int lap = 0; lap < 2; ++lap)
    for (std::size_t i = 0; i < n; ++i)
      out[i] = filter(white[i]);
  return out;
}

// A smooth random wobble 0..1 that repeats over the loop: `points` random values, cosine-interpolated.
std::vector<double> LoopedWobble(Rng& rng, int points) {
  std::vector<double> knots(static_cast<std::size_t>(points));
  for (double& k : knots)
    k = rng.Uniform();
  const std::size_t n = FramesFor(kLoop);
  std::vector<double> out(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double x = static_cast<double>(i) / static_cast<double>(n) * points;
    const auto a = static_cast<std::size_t>(x);
    const double f = x - static_cast<double>(a);
    const double w = (1 - std::cos(f * kPi)) / 2;
    out[i] = knots[a % knots.size()] * (1 - w) + knots[(a + 1) % knots.size()] * w;
  }
  return out;
}

// Harmonics of `fundamental` with amplitudes 1/n^rolloff, up to `topHz`.
Wavetable Harmonics(double fundamental, double rolloff, double topHz) {
  return Wavetable(static_cast<int>(topHz / fundamental), [&](int n) { return 1.0 / std::pow(n, rolloff); });
}

}  // namespace

Signal PropellerEngine(std::size_t frames) {
  Rng rng(31);
  Signal s{1, std::vector<float>(frames, 0.0f)};
  const std::size_t loop = FramesFor(kLoop);
  // Four-stroke firing at 40 Hz under a two-blade chop at 80 Hz.
  const double firing = LoopFrequency(40, kLoop);
  const double blade = 2 * firing;
  OnePole a, b;
  const auto rumble = LoopedNoise(rng, [&](double x) { return b.Process(a.Process(x, 900), 900); });
  // Cylinders never fire quite alike: one random level per firing, repeating with the loop.
  const auto rough = LoopedWobble(rng, static_cast<int>(firing * kLoop));
  const Wavetable cylinders = Harmonics(firing, 1.1, 2400);
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const std::size_t k = i % loop;
    const double chop = 0.5 + 0.5 * std::sin(kTwoPi * blade * t);
    const double engine = cylinders.At(firing * t) * (0.75 + 0.5 * rough[k]);
    s.samples[i] = static_cast<float>(0.5 * engine + 2.2 * rumble[k] * (0.4 + 0.6 * chop * chop) +
                                      0.25 * std::sin(kTwoPi * blade * t));
  }
  Normalize(s, 0.7);  // the same scale for any whole number of loops: they share one peak
  return s;
}

Signal JetEngine(std::size_t frames) {
  Rng rng(32);
  Signal s{1, std::vector<float>(frames, 0.0f)};
  const std::size_t loop = FramesFor(kLoop);
  StateVariableFilter roar, hiss;
  OnePole low;
  const auto body = LoopedNoise(rng, [&](double x) { return roar.Process(x, 700, 0.8); });
  const auto air = LoopedNoise(rng, [&](double x) { return hiss.Process(x, 4000, 0.7); });
  const auto rumble = LoopedNoise(rng, [&](double x) { return low.Process(x, 120); });
  const auto surge = LoopedWobble(rng, 8);
  // The turbine whine, drifting slowly with whole cycles of drift over the loop.
  const double whine = LoopFrequency(3150, kLoop);
  const double drift = 1.0 / kLoop;
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const std::size_t k = i % loop;
    const double phase = kTwoPi * whine * t + 6.0 * std::sin(kTwoPi * drift * t);
    const double tone = std::sin(phase) + 0.3 * std::sin(2 * phase);
    s.samples[i] = static_cast<float>(1.6 * body[k] * (0.85 + 0.3 * surge[k]) + 0.5 * air[k] +
                                      6.0 * rumble[k] + 0.05 * tone);
  }
  Normalize(s, 0.7);  // the same scale for any whole number of loops: they share one peak
  return s;
}

Signal HeavyEngine(std::size_t frames) {
  Rng rng(33);
  Signal s{1, std::vector<float>(frames, 0.0f)};
  const std::size_t loop = FramesFor(kLoop);
  // Two big turboprops a hair apart: a slow beat between 55 and 55.5 Hz, and four blades' chop.
  const double f1 = LoopFrequency(55, kLoop), f2 = LoopFrequency(55.5, kLoop);
  const double chopRate = f1 / 2;
  OnePole a, b, c;
  const auto rumble = LoopedNoise(rng, [&](double x) { return b.Process(a.Process(x, 260), 260); });
  const auto grit = LoopedNoise(rng, [&](double x) { return c.Process(x, 1600); });
  const double whine = LoopFrequency(1100, kLoop);
  const Wavetable saw = Harmonics(f1, 1.0, 1800);
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const std::size_t k = i % loop;
    const double chop = 0.6 + 0.4 * std::sin(kTwoPi * chopRate * t);
    const double drone = saw.At(f1 * t) + saw.At(f2 * t);
    s.samples[i] = static_cast<float>(0.35 * drone * chop + 5.0 * rumble[k] + 0.6 * grit[k] * chop +
                                      0.04 * std::sin(kTwoPi * whine * t));
  }
  Normalize(s, 0.7);  // the same scale for any whole number of loops: they share one peak
  return s;
}

Signal AirlinerEngine(std::size_t frames) {
  Rng rng(34);
  Signal s{1, std::vector<float>(frames, 0.0f)};
  const std::size_t loop = FramesFor(kLoop);
  // Shaft hum and the fans' blade-pass tone, the second engine a little off the first so they beat.
  const double hum = LoopFrequency(96, kLoop);
  const double fan1 = LoopFrequency(620, kLoop), fan2 = LoopFrequency(623, kLoop);
  OnePole a, b;
  StateVariableFilter air;
  const auto rumble = LoopedNoise(rng, [&](double x) { return b.Process(a.Process(x, 420), 420); });
  const auto hiss = LoopedNoise(rng, [&](double x) { return air.Process(x, 2600, 0.9); });
  const auto swell = LoopedWobble(rng, 4);
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const std::size_t k = i % loop;
    const double drone = std::sin(kTwoPi * hum * t) + 0.45 * std::sin(2 * kTwoPi * hum * t) +
                         0.2 * std::sin(3 * kTwoPi * hum * t);
    const double blades = std::sin(kTwoPi * fan1 * t) + std::sin(kTwoPi * fan2 * t);
    s.samples[i] = static_cast<float>(0.3 * drone + 0.06 * blades * (0.8 + 0.4 * swell[k]) + 4.0 * rumble[k] +
                                      0.25 * hiss[k]);
  }
  Normalize(s, 0.7);  // the same scale for any whole number of loops: they share one peak
  return s;
}

Signal RocketEngine(std::size_t frames) {
  Rng rng(35);
  Signal s{1, std::vector<float>(frames, 0.0f)};
  const std::size_t loop = FramesFor(kLoop);
  OnePole a, b, low;
  StateVariableFilter mid;
  const auto roar = LoopedNoise(rng, [&](double x) { return b.Process(a.Process(x, 1400), 1400); });
  const auto body = LoopedNoise(rng, [&](double x) { return mid.Process(x, 380, 1.2); });
  const auto rumble = LoopedNoise(rng, [&](double x) { return low.Process(x, 70); });
  // Crackle: short bright pops at random places in the loop, so they come back with it.
  std::vector<double> crackle(loop, 0.0);
  for (int n = 0; n < 90; ++n) {
    const auto at = static_cast<std::size_t>(rng.Uniform() * static_cast<double>(loop));
    const double amp = 0.4 + 0.6 * rng.Uniform();
    for (std::size_t j = 0; j < 260; ++j)
      crackle[(at + j) % loop] += amp * rng.Bipolar() * std::exp(-static_cast<double>(j) / 40.0);
  }
  const auto surge = LoopedWobble(rng, 6);
  for (std::size_t i = 0; i < frames; ++i) {
    const std::size_t k = i % loop;
    s.samples[i] = static_cast<float>(2.4 * roar[k] * (0.8 + 0.4 * surge[k]) + 1.2 * body[k] +
                                      9.0 * rumble[k] + 0.35 * crackle[k]);
  }
  Normalize(s, 0.7);  // the same scale for any whole number of loops: they share one peak
  return s;
}

}  // namespace sound_gen
