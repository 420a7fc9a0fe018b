/*
 * Renders sound by summing sine partials and shaped noise into float samples. Times in seconds
 * become frame indexes through FramesFor, and AddStrike and AddBrass mix into a Signal through
 * Add, so notes overlap and the sum may pass 1 until Normalize scales it. The random source and
 * the filters carry state between calls, so they must be fed in sample order, with a separate
 * filter for each independent stream.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>

namespace sound_gen {

// The state must never be zero, since the shifts would keep it there; the constructor replaces a
// zero seed. The multiplication scrambles only the returned value.
std::uint64_t Rng::Next() {
  state_ ^= state_ >> 12;
  state_ ^= state_ << 25;
  state_ ^= state_ >> 27;
  return state_ * 0x2545F4914F6CDD1Dull;
}

double Rng::Uniform() {
  // Keeps the top 53 bits, which a double holds exactly, and divides by 2^53, so the result stays
  // below 1.
  return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0);
}
double Rng::Bipolar() {
  return Uniform() * 2.0 - 1.0;
}

std::size_t FramesFor(double seconds) {
  // Rounds to the nearest frame: 0.45 s gives 19845. Seconds must not be negative, as the result
  // is unsigned.
  return static_cast<std::size_t>(std::llround(seconds * kRate));
}

Signal Signal::Mono(double seconds) {
  return Signal{1, std::vector<float>(FramesFor(seconds), 0.0f)};
}
Signal Signal::Stereo(double seconds) {
  return Signal{2, std::vector<float>(FramesFor(seconds) * 2, 0.0f)};
}

void Signal::Add(std::size_t frame, int channel, double v, bool wrap) {
  const std::size_t frames = Frames();
  if (frames == 0) return;
  if (frame >= frames) {
    if (!wrap) return;
    // In a loop of 8 frames, frame 10 lands on frame 2. The empty check above also keeps this from
    // dividing by zero.
    frame %= frames;
  }
  samples[frame * static_cast<std::size_t>(channels) + static_cast<std::size_t>(channel)] +=
      static_cast<float>(v);
}

double MidiToHz(double note) {
  return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

double StrikeEnvelope(double t, double attack, double tau) {
  if (t < 0) return 0;
  // With a zero attack this branch is never taken, so nothing divides by zero.
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / tau);
}

double GateEnvelope(double t, double length, double attack, double release) {
  if (t < 0 || t >= length) return 0;
  double e = 1;
  if (t < attack) e = t / attack;
  // Taking the minimum lets attack and release overlap in a short note without a jump.
  if (t > length - release) e = std::min(e, (length - t) / release);
  return e;
}

void AddStrike(Signal& out, int channel, double start, double freq, double amp, double attack,
               const std::vector<Partial>& partials, double length) {
  const std::size_t first = FramesFor(start);
  const std::size_t count = FramesFor(length);
  for (const Partial& p : partials) {
    const double f = freq * p.ratio;
    // Partials from 19845 Hz up are left out, because those beyond half the sample rate would fold
    // back as false low tones.
    if (f >= kRate * 0.45) continue;
    const double step = kTwoPi * f / kRate;
    for (std::size_t i = 0; i < count; ++i) {
      const double t = static_cast<double>(i) / kRate;
      out.Add(first + i, channel,
              amp * p.amplitude * StrikeEnvelope(t, attack, p.tau) * std::sin(step * static_cast<double>(i)));
    }
  }
}

void AddBrass(Signal& out, double start, double length, double freq, double amp, double vibratoDepth,
              double pan) {
  const std::size_t first = FramesFor(start);
  const std::size_t count = FramesFor(length + 0.15);
  // The same limit caps the harmonics: 1000 Hz gets 19, while 440 Hz would allow 45 and is held to
  // 24.
  const int harmonics = std::min(24, static_cast<int>(kRate * 0.45 / freq));
  const double left = std::cos(pan * kPi / 2), right = std::sin(pan * kPi / 2);
  double phase = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRate;
    // Quick attack, held while the note lasts, then a short natural release.
    const double level = t < length ? std::min(1.0, t / 0.03) : std::exp(-(t - length) / 0.05);
    // Vibrato sets in after the attack, as a player would.
    const double vib = 1.0 + vibratoDepth * std::min(1.0, t / 0.3) * std::sin(kTwoPi * 5.2 * t);
    // The phase is accumulated because vibrato changes the frequency at each sample; multiplying
    // the time by the current frequency would bend the pitch wrongly.
    phase += kTwoPi * freq * vib / kRate;
    // A larger value makes the upper harmonics fall off more slowly. At 0.03 s it is 1.5 + 6 * 1.5
    // = 10.5, and from 0.08 s it holds at 7.5.
    const double bright = 1.5 + 6.0 * level * (t < 0.08 ? 1.0 + (0.08 - t) * 10.0 : 1.0);
    double v = 0;
    for (int n = 1; n <= harmonics; ++n)
      v += std::exp(-static_cast<double>(n - 1) / bright) / n * std::sin(phase * n);
    v *= amp * level;
    if (out.channels == 1) {
      out.Add(first + i, 0, v);
    } else {
      out.Add(first + i, 0, v * left);
      out.Add(first + i, 1, v * right);
    }
  }
}

double Wavetable::At(double cycles) const {
  const double x = (cycles - std::floor(cycles)) * kSize;
  const auto i = static_cast<std::size_t>(x);
  const double f = x - static_cast<double>(i);
  // At the last cell, i + 1 reads the extra entry that the constructor copied from the first, so
  // the cycle closes.
  return table_[i] + (table_[i + 1] - table_[i]) * f;
}

void Wavetable::AddHarmonic(int n, double amplitude) {
  for (int i = 0; i < kSize; ++i)
    table_[static_cast<std::size_t>(i)] += amplitude * std::sin(kTwoPi * n * i / kSize);
}

double StateVariableFilter::Process(double in, double cutoffHz, double q) {
  // The cutoff is capped at 7056 Hz, which keeps f just under 1; this form of filter turns
  // unstable when f grows too large.
  const double f = 2.0 * std::sin(kPi * std::min(cutoffHz, kRate * 0.16) / kRate);
  const double damp = 1.0 / q;
  low_ += f * band_;
  high_ = in - low_ - damp * band_;
  band_ += f * high_;
  return band_;
}

double OnePole::Process(double in, double cutoffHz) {
  const double a = 1.0 - std::exp(-kTwoPi * cutoffHz / kRate);
  y_ += a * (in - y_);
  return y_;
}

void Normalize(Signal& s, double peak) {
  float largest = 0;
  for (float v : s.samples)
    largest = std::max(largest, std::fabs(v));
  if (largest <= 0) return;
  // One factor for all channels keeps the stereo balance.
  const float scale = static_cast<float>(peak / largest);
  for (float& v : s.samples)
    v *= scale;
}

void FadeEdges(Signal& s, double seconds) {
  // Limiting each fade to half the signal keeps the two from overlapping.
  const std::size_t n = std::min(FramesFor(seconds), s.Frames() / 2);
  const auto ch = static_cast<std::size_t>(s.channels);
  const std::size_t frames = s.Frames();
  for (std::size_t i = 0; i < n; ++i) {
    const float g = static_cast<float>(i) / static_cast<float>(n);
    for (std::size_t c = 0; c < ch; ++c) {
      s.samples[i * ch + c] *= g;
      s.samples[(frames - 1 - i) * ch + c] *= g;
    }
  }
}

double LoopFrequency(double hz, double loopSeconds) {
  // For 110.3 Hz over 2 s, 220.6 cycles round to 221, giving 110.5 Hz. The minimum of one cycle
  // stops low inputs becoming 0 Hz.
  return std::max(1.0, std::round(hz * loopSeconds)) / loopSeconds;
}

}  // namespace sound_gen
