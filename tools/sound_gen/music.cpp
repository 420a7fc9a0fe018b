#include "music.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace sound_gen {
namespace {

constexpr double kBeat = 60.0 / 96.0;  // seconds
constexpr int kBars = 16;
constexpr double kLength = kBars * 4 * kBeat;

struct Bar {
  int bass;                  // MIDI root in the bass octave
  std::array<int, 4> chord;  // pad voicing; 0 = no fourth note
};

// C | Am | F | G | C | Em | F | G7 || F | G | Em | Am | Fmaj7 | G | Dm7 | G7 (back to C)
constexpr std::array<Bar, kBars> kBarsOfSong = {{
    {36, {60, 64, 67, 0}},
    {45, {57, 60, 64, 0}},
    {41, {57, 60, 65, 0}},
    {43, {55, 59, 62, 0}},
    {36, {55, 60, 64, 0}},
    {40, {55, 59, 64, 0}},
    {41, {57, 60, 65, 0}},
    {43, {55, 59, 62, 65}},
    {41, {57, 60, 65, 0}},
    {43, {55, 59, 62, 0}},
    {40, {55, 59, 64, 0}},
    {45, {57, 60, 64, 0}},
    {41, {57, 60, 64, 65}},
    {43, {55, 59, 62, 0}},
    {38, {57, 60, 62, 65}},
    {43, {55, 59, 62, 65}},
}};

struct Note {
  double beat;    // from the start of the song
  double length;  // beats
  int pitch;      // MIDI; 0 rests
};

// The tune, bar by bar (4 beats each).
constexpr Note kMelody[] = {
    // 1 C
    {0, 0.5, 67},
    {0.5, 0.5, 72},
    {1, 1.5, 76},
    {2.5, 0.5, 74},
    {3, 1, 72},
    // 2 Am
    {4, 1.5, 69},
    {5.5, 0.5, 72},
    {6, 1, 76},
    {7, 1, 74},
    // 3 F
    {8, 1, 72},
    {9, 0.5, 69},
    {9.5, 0.5, 72},
    {10, 1.5, 77},
    {11.5, 0.5, 76},
    // 4 G
    {12, 2, 74},
    {15, 0.5, 67},
    {15.5, 0.5, 71},
    // 5 C
    {16, 0.5, 72},
    {16.5, 0.5, 76},
    {17, 1.5, 79},
    {18.5, 0.5, 76},
    {19, 1, 72},
    // 6 Em
    {20, 1.5, 71},
    {21.5, 0.5, 67},
    {22, 1, 76},
    {23, 1, 79},
    // 7 F
    {24, 1, 81},
    {25, 0.5, 79},
    {25.5, 0.5, 77},
    {26, 1, 76},
    {27, 1, 72},
    // 8 G7
    {28, 3, 74},
    // 9 F
    {32, 0.5, 69},
    {32.5, 0.5, 72},
    {33, 1, 77},
    {34, 0.5, 76},
    {34.5, 0.5, 77},
    {35, 1, 81},
    // 10 G
    {36, 1.5, 79},
    {37.5, 0.5, 74},
    {38, 1, 71},
    {39, 1, 74},
    // 11 Em
    {40, 1, 76},
    {41, 0.5, 79},
    {41.5, 0.5, 76},
    {42, 1, 71},
    {43, 1, 76},
    // 12 Am
    {44, 1.5, 72},
    {45.5, 0.5, 71},
    {46, 2, 69},
    // 13 Fmaj7
    {48, 0.5, 69},
    {48.5, 0.5, 72},
    {49, 1, 76},
    {50, 0.5, 77},
    {50.5, 0.5, 76},
    {51, 1, 72},
    // 14 G
    {52, 1, 74},
    {53, 0.5, 71},
    {53.5, 0.5, 74},
    {54, 2, 79},
    // 15 Dm7
    {56, 1, 77},
    {57, 0.5, 76},
    {57.5, 0.5, 74},
    {58, 1, 72},
    {59, 1, 69},
    // 16 G7
    {60, 1.5, 71},
    {61.5, 0.5, 74},
    {62, 2, 67},
};

double Seconds(double beats) {
  return beats * kBeat;
}

void AddStereo(Signal& s, std::size_t frame, double v, double pan) {
  s.Add(frame, 0, v * std::cos(pan * kPi / 2), true);
  s.Add(frame, 1, v * std::sin(pan * kPi / 2), true);
}

// A soft, wide pad: three detuned voices of a few gentle harmonics, left and right detuned apart.
void AddPad(Signal& s, double start, double length, int pitch, double amp) {
  const double f = MidiToHz(pitch);
  const std::size_t first = FramesFor(start);
  const std::size_t n = FramesFor(length + 0.8);
  static const Wavetable soft(5, [](int h) { return 1.0 / (h * h); });
  const double detune[3] = {-0.004, 0.0, 0.0045};
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double env = t < length ? std::min(1.0, t / 0.35) : std::exp(-(t - length) / 0.3);
    double l = 0, r = 0;
    for (int k = 0; k < 3; ++k) {
      l += soft.At(f * (1 + detune[k]) * t);
      r += soft.At(f * (1 - detune[k]) * t + k / 3.0);
    }
    s.Add(first + i, 0, amp * env * l / 3, true);
    s.Add(first + i, 1, amp * env * r / 3, true);
  }
}

void AddBass(Signal& s, double start, double length, int pitch, double amp) {
  const double f = MidiToHz(pitch);
  const std::size_t first = FramesFor(start);
  const std::size_t n = FramesFor(length + 0.1);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double env = StrikeEnvelope(t, 0.006, 0.6) * (t < length ? 1.0 : std::exp(-(t - length) / 0.03));
    const double p = kTwoPi * f * t;
    AddStereo(s, first + i, amp * env * (std::sin(p) + 0.3 * std::sin(2 * p) + 0.1 * std::sin(3 * p)), 0.5);
  }
}

// A plucked string (Karplus-Strong): seeded noise in a delay line that a gentle average damps.
void AddPluck(Signal& s, Rng& rng, double start, int pitch, double amp, double pan) {
  const double f = MidiToHz(pitch);
  const auto period = static_cast<std::size_t>(std::max(2.0, std::round(kRate / f - 0.5)));
  std::vector<double> line(period);
  OnePole soften;
  for (double& v : line)
    v = soften.Process(rng.Bipolar(), 5000);
  const std::size_t first = FramesFor(start);
  const std::size_t n = FramesFor(0.9);
  std::size_t at = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t next = (at + 1) % period;
    const double out = line[at];
    line[at] = 0.996 * 0.5 * (line[at] + line[next]);
    at = next;
    AddStereo(s, first + i, amp * out, pan);
  }
}

// A round lead, like an ocarina: a few harmonics, a slow vibrato after the attack.
void AddLead(Signal& s, double start, double length, int pitch, double amp) {
  const double f = MidiToHz(pitch);
  const std::size_t first = FramesFor(start);
  const std::size_t n = FramesFor(length + 0.2);
  double phase = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double env = t < length ? std::min(1.0, t / 0.025) * (0.85 + 0.15 * std::exp(-t / 0.1))
                                  : 0.85 * std::exp(-(t - length) / 0.06);
    const double vib =
        1.0 + 0.004 * std::min(1.0, std::max(0.0, t - 0.15) / 0.25) * std::sin(kTwoPi * 5.0 * t);
    phase += kTwoPi * f * vib / kRate;
    const double v = std::sin(phase) + 0.28 * std::sin(2 * phase) + 0.12 * std::sin(3 * phase);
    AddStereo(s, first + i, amp * env * v, 0.42);
  }
}

void AddKick(Signal& s, double start, double amp) {
  const std::size_t first = FramesFor(start);
  double phase = 0;
  for (std::size_t i = 0; i < FramesFor(0.45); ++i) {
    const double t = static_cast<double>(i) / kRate;
    phase += kTwoPi * (45.0 + 75.0 * std::exp(-t / 0.035)) / kRate;
    AddStereo(s, first + i, amp * StrikeEnvelope(t, 0.001, 0.16) * std::sin(phase), 0.5);
  }
}

void AddSnare(Signal& s, Rng& rng, double start, double amp) {
  const std::size_t first = FramesFor(start);
  OnePole lp;
  for (std::size_t i = 0; i < FramesFor(0.3); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double noise = rng.Bipolar();
    const double bright = noise - lp.Process(noise, 1200);
    const double tone = std::sin(kTwoPi * 185 * t) * StrikeEnvelope(t, 0.001, 0.04);
    AddStereo(s, first + i, amp * (StrikeEnvelope(t, 0.001, 0.08) * bright + 0.6 * tone), 0.55);
  }
}

void AddHat(Signal& s, Rng& rng, double start, double amp, double tau) {
  const std::size_t first = FramesFor(start);
  double last = 0;
  for (std::size_t i = 0; i < FramesFor(tau * 6); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double noise = rng.Bipolar();
    const double hiss = noise - last;  // a first difference: only the top end is left
    last = noise;
    AddStereo(s, first + i, amp * StrikeEnvelope(t, 0.0005, tau) * hiss, 0.62);
  }
}

// A small stereo room (parallel damped combs, then allpasses), run round the loop twice so the tail
// of the last bar rings on into the first.
void AddRoom(Signal& dry, const Signal& send, double wet) {
  const std::size_t frames = send.Frames();
  for (int c = 0; c < 2; ++c) {
    const std::size_t spread = c == 0 ? 0 : 23;
    std::array<std::vector<double>, 4> combs;
    std::array<double, 4> damp{};
    const std::size_t combLength[4] = {1116, 1188, 1277, 1356};
    for (int k = 0; k < 4; ++k)
      combs[static_cast<std::size_t>(k)].assign(combLength[k] + spread, 0.0);
    std::array<std::vector<double>, 2> passes = {std::vector<double>(556 + spread, 0.0),
                                                 std::vector<double>(441 + spread, 0.0)};
    std::array<std::size_t, 4> ci{};
    std::array<std::size_t, 2> ai{};
    for (int lap = 0; lap < 2; ++lap) {
      for (std::size_t i = 0; i < frames; ++i) {
        const double in = send.samples[i * 2 + static_cast<std::size_t>(c)] * 0.2;
        double out = 0;
        for (std::size_t k = 0; k < 4; ++k) {
          std::vector<double>& line = combs[k];
          const double y = line[ci[k]];
          damp[k] = y * 0.7 + damp[k] * 0.3;
          line[ci[k]] = in + damp[k] * 0.82;
          ci[k] = (ci[k] + 1) % line.size();
          out += y;
        }
        for (std::size_t k = 0; k < 2; ++k) {
          std::vector<double>& line = passes[k];
          const double buffered = line[ai[k]];
          line[ai[k]] = out + buffered * 0.5;
          ai[k] = (ai[k] + 1) % line.size();
          out = buffered - out;
        }
        if (lap == 1) dry.samples[i * 2 + static_cast<std::size_t>(c)] += static_cast<float>(wet * out);
      }
    }
  }
}

}  // namespace

Signal MenuMusic() {
  Rng rng(41);
  Signal dry = Signal::Stereo(kLength);
  Signal send = Signal::Stereo(kLength);  // what goes to the room

  for (int b = 0; b < kBars; ++b) {
    const Bar& bar = kBarsOfSong[static_cast<std::size_t>(b)];
    const double t0 = Seconds(b * 4.0);
    for (int p : bar.chord)
      if (p) AddPad(send, t0, Seconds(4.0) - 0.05, p, 0.05);
    // Bass: root, root on the and of two, the fifth, the root.
    AddBass(dry, t0, Seconds(1.4), bar.bass, 0.28);
    AddBass(dry, t0 + Seconds(1.5), Seconds(0.45), bar.bass, 0.22);
    AddBass(dry, t0 + Seconds(2.0), Seconds(0.9), bar.bass + 7, 0.24);
    AddBass(dry, t0 + Seconds(3.0), Seconds(0.9), bar.bass, 0.24);
    // Plucked eighths over the chord an octave up, rising and falling.
    const int shape[8] = {0, 1, 2, 1, 0, 1, 2, 1};
    for (int e = 0; e < 8; ++e) {
      const int p = bar.chord[static_cast<std::size_t>(shape[e])] + 12;
      AddPluck(send, rng, t0 + Seconds(e * 0.5), p, e % 2 ? 0.09 : 0.12, 0.72);
    }
    // Drums: kick on one and three, a snare on two and four, hats on every eighth; a fill closes
    // each half.
    AddKick(dry, t0, 0.55);
    AddKick(dry, t0 + Seconds(2.0), 0.5);
    if (b % 2 == 1) AddKick(dry, t0 + Seconds(2.5), 0.35);
    AddSnare(send, rng, t0 + Seconds(1.0), 0.16);
    AddSnare(send, rng, t0 + Seconds(3.0), 0.16);
    if (b % 8 == 7) {
      AddSnare(send, rng, t0 + Seconds(3.5), 0.12);
      AddSnare(send, rng, t0 + Seconds(3.75), 0.14);
    }
    for (int e = 0; e < 8; ++e)
      AddHat(dry, rng, t0 + Seconds(e * 0.5), e % 2 ? 0.05 : 0.035, e % 2 ? 0.05 : 0.02);
  }
  for (const Note& n : kMelody)
    if (n.pitch) AddLead(send, Seconds(n.beat), Seconds(n.length) - 0.03, n.pitch, 0.2);

  for (std::size_t i = 0; i < dry.samples.size(); ++i)
    dry.samples[i] += send.samples[i];
  AddRoom(dry, send, 0.35);
  Normalize(dry, 0.85);
  return dry;
}

}  // namespace sound_gen
