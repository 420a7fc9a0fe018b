#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::audio {

// What a sound file decoder gives: 16-bit interleaved samples and their format, or an error saying
// what was wrong with the file (without its path: the caller adds that).
struct DecodedSound {
  int sampleRate = 0;  // frames per second
  int channels = 0;    // 1 or 2
  std::vector<std::int16_t> samples;
  std::string error;

  bool Ok() const { return error.empty(); }
};

// Formats the game accepts: 8 kHz to 192 kHz, mono or stereo.
constexpr int kMinSampleRate = 8000;
constexpr int kMaxSampleRate = 192000;
// Larger sound files are refused: nothing the game ships comes near it.
constexpr std::size_t kMaxSoundFileBytes = 64u << 20;

}  // namespace platform::audio
