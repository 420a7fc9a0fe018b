/*
 * Parses a RIFF WAVE file and converts its samples to signed 16-bit. DecodeWav checks the outer
 * header, then walks the chunks, passing the format chunk to ReadFormat and remembering where the
 * sample data lies. Conversion starts only after the whole walk has succeeded, so an error found
 * late in the file still rejects it. Each size is checked against the bytes at hand before
 * anything it covers is read.
 */
#include "platform/audio/wav_reader.h"

#include <cstring>
#include <string>

namespace platform::audio {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// KSDATAFORMAT_SUBTYPE_PCM after its leading format tag: the tail shared by every WAVE sub-format GUID.
constexpr std::uint8_t kSubFormatTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                             0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// WAVE numbers are little-endian; building them from bytes works on any host and at any alignment.
// Callers must make sure the bytes exist.
std::uint16_t U16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
bool Tag(const std::uint8_t* p, const char* tag) {
  return std::memcmp(p, tag, 4) == 0;
}

DecodedSound Fail(std::string what) {
  DecodedSound d;
  d.error = std::move(what);
  return d;
}

struct Format {
  int channels = 0;
  int sampleRate = 0;
  int bits = 0;
  int blockAlign = 0;
};

// Fills `f` and returns an empty string, or returns what is wrong; `f` may then be partly filled.
std::string ReadFormat(const std::uint8_t* body, std::uint32_t size, Format& f) {
  if (size < 16) return "fmt chunk is " + std::to_string(size) + " bytes, expected at least 16";
  std::uint16_t tag = U16(body);
  if (tag == kFormatExtensible) {
    if (size < 40) return "extensible fmt chunk is " + std::to_string(size) + " bytes, expected 40";
    if (U16(body + 16) < 22) return "extensible fmt chunk has a short extension";
    // The extensible format keeps its real tag in the first two bytes of the sub-format GUID; the
    // remaining 14 must match the common tail.
    tag = U16(body + 24);
    if (std::memcmp(body + 26, kSubFormatTail, sizeof kSubFormatTail) != 0) return "unknown sub-format GUID";
  }
  if (tag != kFormatPcm) return "format " + std::to_string(tag) + " is not uncompressed PCM";
  f.channels = U16(body + 2);
  const std::uint32_t rate = U32(body + 4);
  const std::uint32_t byteRate = U32(body + 8);
  f.blockAlign = U16(body + 12);
  f.bits = U16(body + 14);
  if (f.channels != 1 && f.channels != 2) return std::to_string(f.channels) + " channels, expected 1 or 2";
  if (f.bits != 8 && f.bits != 16) return std::to_string(f.bits) + "-bit samples, expected 8 or 16";
  // Compared as unsigned before the cast to int, so a huge rate cannot turn negative and slip
  // through.
  if (rate < static_cast<std::uint32_t>(kMinSampleRate) || rate > static_cast<std::uint32_t>(kMaxSampleRate))
    return "sample rate " + std::to_string(rate) + " Hz out of range";
  f.sampleRate = static_cast<int>(rate);
  // Bytes per frame: stereo 16-bit gives 2 * 16 / 8 = 4.
  if (f.blockAlign != f.channels * f.bits / 8)
    return "block align " + std::to_string(f.blockAlign) + " does not match " + std::to_string(f.channels) +
           " channels of " + std::to_string(f.bits) + " bits";
  // At 44100 Hz and 4 bytes per frame this must be 176400. The rate is already limited, so the
  // product cannot overflow.
  if (byteRate != rate * static_cast<std::uint32_t>(f.blockAlign))
    return "byte rate " + std::to_string(byteRate) + " does not match the sample rate";
  return {};
}

}  // namespace

DecodedSound DecodeWav(std::span<const std::uint8_t> bytes) {
  if (bytes.size() > kMaxSoundFileBytes)
    return Fail("file larger than " + std::to_string(kMaxSoundFileBytes) + " bytes");
  if (bytes.size() < 12) return Fail("too short for a RIFF header");
  const std::uint8_t* p = bytes.data();
  if (!Tag(p, "RIFF")) return Fail("not a RIFF file");
  if (!Tag(p + 8, "WAVE")) return Fail("RIFF file is not WAVE");
  // The stored size leaves out the first 8 bytes. The sum is 64-bit because a size near the 32-bit
  // maximum would otherwise wrap to a small number. Bytes after this end are ignored.
  const std::uint64_t riffEnd = 8ull + U32(p + 4);
  if (riffEnd > bytes.size())
    return Fail("truncated: RIFF size says " + std::to_string(riffEnd) + " bytes, file has " +
                std::to_string(bytes.size()));
  if (riffEnd < 12) return Fail("RIFF size too small");

  Format format;
  bool haveFormat = false;
  const std::uint8_t* data = nullptr;
  std::uint32_t dataSize = 0;
  std::uint64_t at = 12;
  while (at < riffEnd) {
    // The loop condition keeps `at` below the end, so this unsigned subtraction cannot wrap.
    if (riffEnd - at < 8) return Fail("truncated chunk header at byte " + std::to_string(at));
    const std::uint8_t* chunk = p + at;
    const std::uint32_t size = U32(chunk + 4);
    const std::uint64_t bodyEnd = at + 8 + size;
    if (bodyEnd > riffEnd)
      return Fail("chunk \"" + std::string(reinterpret_cast<const char*>(chunk), 4) + "\" at byte " +
                  std::to_string(at) + " runs past the end of the file");
    // Chunks with other tags are skipped, though their sizes must still fit.
    if (Tag(chunk, "fmt ")) {
      if (haveFormat) return Fail("more than one fmt chunk");
      if (std::string err = ReadFormat(chunk + 8, size, format); !err.empty()) return Fail(err);
      haveFormat = true;
    } else if (Tag(chunk, "data")) {
      if (data) return Fail("more than one data chunk");
      if (!haveFormat) return Fail("data chunk before the fmt chunk");
      // Points into the caller's bytes; the samples are copied out before returning.
      data = chunk + 8;
      dataSize = size;
    }
    // Chunks are padded to an even size; the last one may omit its pad byte.
    at = bodyEnd + (size & 1u);
  }
  if (!haveFormat) return Fail("no fmt chunk");
  if (!data) return Fail("no data chunk");
  if (dataSize == 0) return Fail("no samples");
  // ReadFormat has accepted the format, so the block align is 1, 2 or 4 and never zero.
  if (dataSize % static_cast<std::uint32_t>(format.blockAlign) != 0)
    return Fail("data size " + std::to_string(dataSize) + " is not a whole number of frames");

  DecodedSound d;
  d.sampleRate = format.sampleRate;
  d.channels = format.channels;
  // Samples across all channels: 400 bytes of 16-bit data give 200.
  const std::size_t count = dataSize / static_cast<std::uint32_t>(format.bits / 8);
  d.samples.resize(count);
  if (format.bits == 8) {
    // 8-bit samples are unsigned with silence at 128: 0 becomes -32768, 128 becomes 0 and 255
    // becomes 32512.
    for (std::size_t i = 0; i < count; ++i)
      d.samples[i] = static_cast<std::int16_t>((data[i] - 128) * 256);
  } else {
    for (std::size_t i = 0; i < count; ++i)
      d.samples[i] = static_cast<std::int16_t>(U16(data + 2 * i));
  }
  return d;
}

}  // namespace platform::audio
