/*
 * Turns an Ogg Vorbis file in memory into 16-bit samples through stb_vorbis. Cheap checks on size
 * and signature come first, then the decoder runs, then its channel count and rate are checked
 * before the samples are copied out.
 */
#include "platform/audio/ogg_reader.h"

#include <cstdlib>
#include <string>

// The decoder's code comes from the system's stb library; this file only declares it.
#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace platform::audio {

DecodedSound DecodeOgg(std::span<const std::uint8_t> bytes) {
  DecodedSound d;
  // The limit also keeps the later cast to int in range: 67108864 is far below the int maximum.
  if (bytes.size() > kMaxSoundFileBytes) {
    d.error = "file larger than " + std::to_string(kMaxSoundFileBytes) + " bytes";
    return d;
  }
  if (bytes.size() < 4 || bytes[0] != 'O' || bytes[1] != 'g' || bytes[2] != 'g' || bytes[3] != 'S') {
    d.error = "not an Ogg file";
    return d;
  }
  int channels = 0;
  int rate = 0;
  short* out = nullptr;
  const int frames =
      stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels, &rate, &out);
  // The decoder mallocs `out`, so each exit from here on must free it; free accepts null.
  if (frames <= 0 || !out) {
    std::free(out);
    d.error = frames == 0 ? "no samples" : "not a readable Ogg Vorbis stream";
    return d;
  }
  if (channels != 1 && channels != 2) {
    std::free(out);
    d.error = std::to_string(channels) + " channels, expected 1 or 2";
    return d;
  }
  if (rate < kMinSampleRate || rate > kMaxSampleRate) {
    std::free(out);
    d.error = "sample rate " + std::to_string(rate) + " Hz out of range";
    return d;
  }
  d.sampleRate = rate;
  d.channels = channels;
  // Frames count per channel: 1000 stereo frames are 2000 samples.
  const std::size_t count = static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels);
  d.samples.assign(out, out + count);
  std::free(out);
  return d;
}

}  // namespace platform::audio
