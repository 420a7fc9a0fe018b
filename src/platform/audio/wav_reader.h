#pragma once

#include <cstdint>
#include <span>

#include "platform/audio/decoded_sound.h"

namespace platform::audio {

// Decodes a RIFF WAVE file held in memory: uncompressed PCM (format 1, or the extensible format with
// a PCM sub-format), 8-bit unsigned or 16-bit signed, mono or stereo. Strict: any size field that
// points past the data, a missing or repeated chunk, or an inconsistent format is an error.
DecodedSound DecodeWav(std::span<const std::uint8_t> bytes);

}  // namespace platform::audio
