#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace terrain_gen {

// A square 16-bit grey PNG, rows top to bottom. False with `error` set when the file cannot be written.
bool WriteGrey16Png(const std::string& file, int size, const std::vector<std::uint16_t>& pixels,
                    std::string* error);
// A square 8-bit RGBA PNG.
bool WriteRgbaPng(const std::string& file, int size, const std::vector<std::array<std::uint8_t, 4>>& pixels,
                  std::string* error);

}  // namespace terrain_gen
