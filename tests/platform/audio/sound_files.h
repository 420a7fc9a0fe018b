#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Builders of small sound files for tests: exact bytes, so a test can damage one field at a time.
namespace test_audio {

using Bytes = std::vector<std::uint8_t>;

struct WavFormat {
  std::uint16_t format = 1;
  std::uint16_t channels = 1;
  std::uint32_t sampleRate = 44100;
  std::uint16_t bits = 16;
  // Unset: worked out from the fields above.
  std::int64_t blockAlign = -1;
  std::int64_t byteRate = -1;
};

void Put16(Bytes& b, std::uint16_t v);
void Put32(Bytes& b, std::uint32_t v);
// A chunk: tag, size, body, and the pad byte an odd body needs.
void PutChunk(Bytes& b, const char* tag, const Bytes& body);
Bytes FormatChunkBody(const WavFormat& format);
// RIFF/WAVE around the given chunks (already laid out).
Bytes Riff(const Bytes& chunks);
// A complete WAV of `format` holding `data` as its sample bytes.
Bytes Wav(const WavFormat& format, const Bytes& data);
// 16-bit samples as little-endian bytes.
Bytes Pcm16(const std::vector<std::int16_t>& samples);

// `seconds` of a sine at `hz`, amplitude 0.5 of full scale, 16-bit mono.
std::vector<std::int16_t> Sine(double hz, double seconds, int sampleRate = 44100);
// An Ogg Vorbis file of the given interleaved float samples (empty if the encoder refused).
Bytes EncodeOgg(const std::vector<float>& interleaved, int channels, int sampleRate);

void WriteFile(const std::filesystem::path& path, const Bytes& bytes);

// Frequency of the strongest low tone, from zero crossings (good for clean sines).
double ZeroCrossingHz(const std::vector<std::int16_t>& samples, int stride, int sampleRate);

}  // namespace test_audio
