/*
 * Builds square PNG images in memory and writes them to disk. The 16-bit path filters the pixels
 * into bytes, deflates them, wraps the result in checksummed chunks and only then opens the file,
 * so a failed compression leaves an existing file untouched. The 8-bit path hands its pixels
 * straight to stb. Both report failure by returning false and filling the error string, which must
 * not be null then.
 */
#include "png_writer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <stb_image_write.h>

// libstb's deflate, which its own PNG writer uses; the PNG writer itself only knows 8-bit channels.
extern "C" unsigned char* stbi_zlib_compress(unsigned char* data, int dataLen, int* outLen, int quality);

namespace terrain_gen {
namespace {

// Bitwise, least significant bit first. Subtracting the low bit from zero gives a mask of all ones
// or all zeros, so the polynomial is applied only when that bit is set. The result is not
// inverted; Chunk does that.
std::uint32_t Crc(const std::uint8_t* data, std::size_t n, std::uint32_t crc = 0xffffffffu) {
  for (std::size_t i = 0; i < n; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k)
      crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  return crc;
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  // PNG integers are big-endian: 1024 goes out as 00 00 04 00.
  for (int s = 24; s >= 0; s -= 8)
    out.push_back(static_cast<std::uint8_t>(v >> s));
}

void Chunk(std::vector<std::uint8_t>& out, const char type[4], const std::uint8_t* data, std::size_t n) {
  Put32(out, static_cast<std::uint32_t>(n));
  // An index, not a pointer, because the inserts below may reallocate the buffer. It sits after
  // the length, which the checksum must leave out while covering type and data.
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data, data + n);
  Put32(out, Crc(out.data() + start, n + 4) ^ 0xffffffffu);
}

bool WriteFile(const std::string& file, const std::vector<std::uint8_t>& bytes, std::string* error) {
  std::FILE* f = std::fopen(file.c_str(), "wb");
  if (!f) {
    *error = file + ": cannot open for writing";
    return false;
  }
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Closing flushes buffered bytes and can fail by itself, so it comes first in the test and runs
  // even after a short write.
  if (std::fclose(f) != 0 || !ok) {
    *error = file + ": write failed";
    return false;
  }
  return true;
}

}  // namespace

// Needs at least size * size pixels.
bool WriteGrey16Png(const std::string& file, int size, const std::vector<std::uint16_t>& pixels,
                    std::string* error) {
  // Rows with the "sub" filter: smooth heights turn into small differences that deflate well.
  const auto w = static_cast<std::size_t>(size);
  std::vector<std::uint8_t> raw;
  raw.reserve((w * 2 + 1) * w);
  for (std::size_t y = 0; y < w; ++y) {
    // Each row starts with its filter type, 1 for "sub", hence the extra byte per row in the
    // reserve.
    raw.push_back(1);
    for (std::size_t x = 0; x < w; ++x) {
      const std::uint16_t v = pixels[y * w + x], left = x > 0 ? pixels[y * w + x - 1] : 0;
      const std::uint8_t hi = static_cast<std::uint8_t>(v >> 8), lo = static_cast<std::uint8_t>(v & 0xff);
      const std::uint8_t lhi = static_cast<std::uint8_t>(left >> 8),
                         llo = static_cast<std::uint8_t>(left & 0xff);
      // Each byte is filtered separately, wrapping modulo 256 with no borrow between them: 0x0100
      // after 0x00ff gives 1 and 1.
      raw.push_back(static_cast<std::uint8_t>(hi - lhi));
      raw.push_back(static_cast<std::uint8_t>(lo - llo));
    }
  }
  int packedLen = 0;
  unsigned char* packed = stbi_zlib_compress(raw.data(), static_cast<int>(raw.size()), &packedLen, 9);
  if (!packed) {
    *error = file + ": compression failed";
    return false;
  }
  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<std::uint8_t> ihdr;
  Put32(ihdr, static_cast<std::uint32_t>(size));
  Put32(ihdr, static_cast<std::uint32_t>(size));
  ihdr.insert(ihdr.end(), {16, 0, 0, 0, 0});  // bit depth 16, grey, deflate, adaptive filters, no interlace
  Chunk(png, "IHDR", ihdr.data(), ihdr.size());
  Chunk(png, "IDAT", packed, static_cast<std::size_t>(packedLen));
  // Chunk has copied the data into png by now.
  std::free(packed);
  Chunk(png, "IEND", nullptr, 0);
  return WriteFile(file, png, error);
}

bool WriteRgbaPng(const std::string& file, int size, const std::vector<std::array<std::uint8_t, 4>>& pixels,
                  std::string* error) {
  if (!stbi_write_png(file.c_str(), size, size, 4, pixels.data(), size * 4)) {
    *error = file + ": write failed";
    return false;
  }
  return true;
}

}  // namespace terrain_gen
