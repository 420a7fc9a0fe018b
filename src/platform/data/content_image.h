#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Pictures the content names (textures, sprites, terrain maps, spawn maps), read under one set of
// rules: the name stays inside content/textures, only a regular file is opened, and its size is
// checked against its kind's limit before a pixel is decoded.
namespace platform::content_images {

enum class Kind { Texture, Sprite, Heightmap, SplatMap, SpawnMap };

// The largest width or height a picture of `kind` may have. Past it decoding alone takes gigabytes,
// and a heightmap that large stalls the terrain's mesh build for minutes.
int MaxSide(Kind kind);
// "texture", "heightmap", ... for error lines.
const char* KindName(Kind kind);

// ContentDirectory()/textures/`name`, or nullopt (with `error`) for a name that leaves the folder:
// absolute, "..", a backslash or a NUL.
std::optional<std::filesystem::path> TextureFile(std::string_view name, std::string* error);

// Decoded pixels, rows top to bottom: RGBA bytes, or for Grey16 one 16-bit sample a pixel.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  std::vector<std::uint16_t> grey16;
};
enum class Format { Rgba8, Grey16 };

// Reads `file` as a picture of `kind`. False with a one-phrase `error` ("no such file", "is not a
// regular file", "unknown image type", "16385x16385 is beyond the 2049 pixel limit of a heightmap").
bool Load(const std::filesystem::path& file, Kind kind, Format format, Picture& out, std::string* error);

// The shape every heightmap must have, for the drawn terrain and the collider alike: square, 2^n + 1
// pixels a side, at least 3. Empty when it fits, else what is wrong.
std::string HeightmapShapeFault(int width, int height);

}  // namespace platform::content_images
