/*
 * Turns content picture names into paths and picture files into pixels, decoding with stb_image
 * from bytes held in memory. The two steps are separate: a content name goes through TextureFile
 * first, and Load then works on the path it is given. Load reads, measures, compares with MaxSide
 * and only then decodes. It does not apply HeightmapShapeFault, so code that needs that shape
 * calls it itself.
 */
#include "platform/data/content_image.h"

#include <algorithm>
#include <cstring>
#include <system_error>

#include <stb_image.h>

#include "platform/data/resources.h"
#include "platform/data/scene_loader.h"
#include "platform/io/file_io.h"

namespace platform::content_images {
namespace {

// A compressed picture is far smaller than its pixels; this only stops a huge file before it is read.
constexpr std::size_t kMaxFileBytes = std::size_t{256} << 20;

}  // namespace

int MaxSide(Kind kind) {
  switch (kind) {
    case Kind::Texture:
    case Kind::Sprite:
      return 8192;
    case Kind::SplatMap:
    case Kind::SpawnMap:
      return 4096;
    case Kind::Heightmap:
      return 2049;  // 2^11 + 1: already 16,384 chunk meshes
  }
  // Reached only by a value outside the enumerators; a limit of 0 makes Load refuse every size.
  return 0;
}

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::Texture:
      return "texture";
    case Kind::Sprite:
      return "sprite";
    case Kind::Heightmap:
      return "heightmap";
    case Kind::SplatMap:
      return "splat map";
    case Kind::SpawnMap:
      return "spawn map";
  }
  return "picture";
}

std::optional<std::filesystem::path> TextureFile(std::string_view name, std::string* error) {
  if (!resources::IsSafeContentName(name)) {
    if (error) *error = "the name must stay inside the textures folder";
    return std::nullopt;
  }
  return ContentDirectory() / "textures" / std::string(name);
}

bool Load(const std::filesystem::path& file, Kind kind, Format format, Picture& out, std::string* error) {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return fail("no such file");
  std::string err;
  const auto bytes = files::ReadWhole(file, kMaxFileBytes, &err);
  if (!bytes) return fail(err);
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes->data());
  const int len = static_cast<int>(bytes->size());
  int w = 0, h = 0, n = 0;
  // Takes the size from the header alone, so the limit is tested before any pixel buffer is
  // allocated.
  if (!stbi_info_from_memory(data, len, &w, &h, &n)) return fail(stbi_failure_reason());
  const int limit = MaxSide(kind);
  if (w <= 0 || h <= 0 || w > limit || h > limit)
    return fail(std::to_string(w) + "x" + std::to_string(h) + " is beyond the " + std::to_string(limit) +
                " pixel limit of a " + KindName(kind));
  const std::size_t pixels = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  // From here on a failed decode leaves `out` as an empty picture; the failures above leave it as
  // it was.
  out = Picture{};
  if (format == Format::Grey16) {
    stbi_us* px = stbi_load_16_from_memory(data, len, &w, &h, &n, 1);
    if (!px) return fail(stbi_failure_reason());
    out.grey16.assign(px, px + pixels);
    stbi_image_free(px);
  } else {
    stbi_uc* px = stbi_load_from_memory(data, len, &w, &h, &n, 4);
    if (!px) return fail(stbi_failure_reason());
    out.rgba.assign(px, px + pixels * 4);
    stbi_image_free(px);
  }
  out.width = w;
  out.height = h;
  return true;
}

std::string HeightmapShapeFault(int width, int height) {
  // When width - 1 is a power of two it shares no bit with width - 2: 513 gives 512 & 511 = 0, 514
  // gives 513 & 512 = 512. Widths 1 and 2 would also give 0, hence the lower bound.
  const bool powerOfTwoPlusOne = width >= 3 && ((width - 1) & (width - 2)) == 0;
  if (width == height && powerOfTwoPlusOne) return {};
  return "must be square with 2^n+1 pixels a side, is " + std::to_string(width) + "x" +
         std::to_string(height);
}

}  // namespace platform::content_images
