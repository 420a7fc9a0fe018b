#pragma once

#include <cstdint>
#include <span>

#include "platform/audio/decoded_sound.h"

namespace platform::audio {

// Decodes a whole Ogg Vorbis file held in memory, mono or stereo.
DecodedSound DecodeOgg(std::span<const std::uint8_t> bytes);

}  // namespace platform::audio
