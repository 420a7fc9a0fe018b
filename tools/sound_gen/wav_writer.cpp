/*
 * Builds a complete WAV image in memory, header first and then the samples, and puts it on disk by
 * writing a sibling temporary file and renaming it. Errors come back as text, and an empty string
 * means success.
 */
#include "wav_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace sound_gen {
namespace {

// Low byte first, as WAV requires, whatever the byte order of the host.
void Put16(std::string& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}
void Put32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i)
    out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace

std::string WriteWav(const std::filesystem::path& path, const Signal& s) {
  const auto channels = static_cast<std::uint16_t>(s.channels);
  const auto dataBytes = static_cast<std::uint32_t>(s.samples.size() * 2);
  std::string out;
  out.reserve(44 + dataBytes);
  out += "RIFF";
  // Counts what follows this field: the 44-byte header less its first 8 bytes, plus the data.
  Put32(out, 36 + dataBytes);
  out += "WAVEfmt ";
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, channels);
  Put32(out, kRate);
  Put32(out, kRate * 2u * channels);
  Put16(out, static_cast<std::uint16_t>(2 * channels));
  Put16(out, 16);
  out += "data";
  Put32(out, dataBytes);
  for (float v : s.samples) {
    // Clamping first keeps loud samples from wrapping to the opposite sign; 1 becomes 32767 and -1
    // becomes -32767.
    const long q = std::lround(std::clamp(static_cast<double>(v), -1.0, 1.0) * 32767.0);
    Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(q)));
  }

  std::filesystem::path temp = path;
  temp += ".tmp";
  {
    std::ofstream file(temp, std::ios::binary | std::ios::trunc);
    if (!file) return "cannot create " + temp.string();
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    if (!file) return "cannot write " + temp.string();
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) return "cannot rename " + temp.string() + ": " + ec.message();
  return {};
}

}  // namespace sound_gen
