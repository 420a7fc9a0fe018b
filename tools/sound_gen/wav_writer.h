#pragma once

#include <filesystem>
#include <string>

#include "synth.h"

namespace sound_gen {

// Writes `s` as 16-bit PCM WAV at kRate, through a temporary file renamed into place so an
// interrupted build never leaves half a file. Returns an empty string or what went wrong.
std::string WriteWav(const std::filesystem::path& path, const Signal& s);

}  // namespace sound_gen
