#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Small building blocks for synthesising the game's sounds: a seeded random source, signals,
// oscillators, envelopes and filters. Everything is plain double arithmetic, so a run with the same
// seeds writes the same files.
namespace sound_gen {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

// xorshift64*: the same numbers for a seed on every platform.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
  std::uint64_t Next();
  double Uniform();  // [0, 1)
  double Bipolar();  // [-1, 1)

 private:
  std::uint64_t state_;
};

// A float signal, interleaved when stereo; nominal range [-1, 1].
struct Signal {
  int channels = 1;
  std::vector<float> samples;

  static Signal Mono(double seconds);
  static Signal Stereo(double seconds);
  std::size_t Frames() const { return samples.size() / static_cast<std::size_t>(channels); }
  // Adds `v` at `frame` of `channel`; frames past the end are dropped, or wrapped when `wrap` is set
  // (for loops, where a note's tail sounds again at the start).
  void Add(std::size_t frame, int channel, double v, bool wrap = false);
};

std::size_t FramesFor(double seconds);
double MidiToHz(double note);

// Exponential decay with time constant `tau` seconds after a linear attack of `attack` seconds.
double StrikeEnvelope(double t, double attack, double tau);
// Linear attack, hold at 1, linear release over the last `release` seconds of `length`.
double GateEnvelope(double t, double length, double attack, double release);

// Sine partials that ring and decay: a bell, chime or pluck-like tone. Ratios and amplitudes pair up.
struct Partial {
  double ratio;
  double amplitude;
  double tau;  // seconds
};
void AddStrike(Signal& out, int channel, double start, double freq, double amp, double attack,
               const std::vector<Partial>& partials, double length);

// A brass-like tone: band-limited harmonics whose upper partials open with the envelope, with vibrato.
void AddBrass(Signal& out, double start, double length, double freq, double amp, double vibratoDepth,
              double pan);

// One cycle of a waveform, sampled finely and read with linear interpolation: a cheap oscillator
// for tones of many harmonics.
class Wavetable {
 public:
  // `harmonicAmplitude(n)` for n = 1..harmonics.
  template <class F>
  Wavetable(int harmonics, F harmonicAmplitude) : table_(kSize + 1, 0.0) {
    for (int n = 1; n <= harmonics; ++n)
      AddHarmonic(n, harmonicAmplitude(n));
    table_[kSize] = table_[0];
  }
  // The waveform at `cycles` (only the fractional part counts).
  double At(double cycles) const;

 private:
  static constexpr int kSize = 8192;
  void AddHarmonic(int n, double amplitude);
  std::vector<double> table_;
};

// Second-order state-variable filter (Chamberlin), for sweeping bands of noise.
class StateVariableFilter {
 public:
  // Returns the band-pass output; low and high are kept in Low() and High().
  double Process(double in, double cutoffHz, double q);
  double Low() const { return low_; }
  double High() const { return high_; }

 private:
  double low_ = 0, band_ = 0, high_ = 0;
};

// One-pole low-pass.
class OnePole {
 public:
  double Process(double in, double cutoffHz);
  double Value() const { return y_; }

 private:
  double y_ = 0;
};

// Scales the signal so its largest sample is `peak`.
void Normalize(Signal& s, double peak);
// Fades the first and last `seconds` to avoid clicks at the ends of a one-shot sound.
void FadeEdges(Signal& s, double seconds);
// Frequency that makes a whole number of cycles over `loopSeconds`, nearest to `hz`.
double LoopFrequency(double hz, double loopSeconds);

}  // namespace sound_gen
