#include "platform/ui/sprite.h"

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>

#include <glm/geometric.hpp>

#include "platform/core/log.h"
#include "platform/data/content_image.h"
#include "platform/data/resources.h"
#include "platform/data/scene_loader.h"
#include "platform/io/file_io.h"
#include "platform/ui/image_registry.h"

// Our own copy of the decoder, with internal linkage, so it cannot clash with another user of stb.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wunused-function"
#else
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb_image.h>
#if defined(__clang__)
#pragma clang diagnostic pop
#else
#pragma GCC diagnostic pop
#endif

namespace platform::ui {
namespace {

const int kMaxSide = content_images::MaxSide(content_images::Kind::Sprite);
constexpr std::size_t kMaxFileBytes = 64u << 20;

struct Entry {
  Image image;
  Sprite sprite;
};

struct StringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

std::unordered_map<std::string, std::unique_ptr<Entry>, StringHash, std::equal_to<>>& Cache() {
  static std::unordered_map<std::string, std::unique_ptr<Entry>, StringHash, std::equal_to<>> cache;
  return cache;
}

// Loads into `e`; returns an empty string or what went wrong.
std::string Load(const std::filesystem::path& file, Entry& e) {
  std::string err;
  auto bytes = files::ReadWhole(file, kMaxFileBytes, &err);
  if (!bytes) return err;
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes->data());
  const int len = static_cast<int>(bytes->size());
  int w = 0, h = 0, n = 0;
  if (!stbi_info_from_memory(data, len, &w, &h, &n))
    return std::string("not a picture: ") + stbi_failure_reason();
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide)
    return std::to_string(w) + "x" + std::to_string(h) + " is beyond the " + std::to_string(kMaxSide) +
           " pixel limit";
  stbi_uc* pixels = stbi_load_from_memory(data, len, &w, &h, &n, 4);
  if (!pixels) return std::string("cannot decode: ") + stbi_failure_reason();
  e.image.width = w;
  e.image.height = h;
  e.image.channels = 4;
  e.image.pixels.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  stbi_image_free(pixels);
  return {};
}

// The corners of `image` that show nothing: for each corner the largest cut x + y < k (texels from
// the corner) whose pixels could only ever sample clear texels. A pixel's filtered sample reaches
// texels within one texel of its centre, so every texel with x + y < k + 1 must be clear.
glm::vec4 ClearCorners(const Image& image) {
  const int w = image.width, h = image.height;
  // Nearest visible texel to each corner, as x + y counted from that corner.
  int nearest[4] = {w + h, w + h, w + h, w + h};
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* row =
        image.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 4;
    for (int x = 0; x < w; ++x) {
      if (row[x * 4 + 3] == 0) continue;
      const int fx = w - 1 - x, fy = h - 1 - y;
      nearest[0] = std::min(nearest[0], x + y);
      nearest[1] = std::min(nearest[1], fx + y);
      nearest[2] = std::min(nearest[2], fx + fy);
      nearest[3] = std::min(nearest[3], x + fy);
    }
  }
  // Cuts of at most half the shorter side never cross one another.
  const int most = std::min(w, h) / 2;
  glm::vec4 cut;
  for (int i = 0; i < 4; ++i)
    cut[i] = static_cast<float>(std::clamp(nearest[i] - 1, 0, most));
  return cut;
}

}  // namespace

const Sprite& FindSprite(std::string_view name) {
  const std::filesystem::path file = ContentDirectory() / "textures" / (std::string(name) + ".png");
  const std::string key = file.string();
  auto& cache = Cache();
  if (auto it = cache.find(key); it != cache.end()) return it->second->sprite;

  auto entry = std::make_unique<Entry>();
  const std::string err = resources::IsSafeContentName(name)
                              ? Load(file, *entry)
                              : "the name must stay inside the textures folder";
  if (err.empty()) {
    entry->sprite.texture = RegisterImage(&entry->image);
    entry->sprite.size = {entry->image.width, entry->image.height};
    entry->sprite.loaded = true;
    entry->sprite.clearCorners = ClearCorners(entry->image);
    // Below a thirty-second of the picture, the saved pixels would not pay for the extra triangles.
    const glm::vec4 k = entry->sprite.clearCorners;
    entry->sprite.trimmed = glm::dot(k, k) * 0.5f * 32.0f >=
                            static_cast<float>(entry->image.width) * static_cast<float>(entry->image.height);
  } else {
    log::Error("ui: sprite \"" + std::string(name) + "\" (" + key + "): " + err +
               "; drawing a plain rectangle");
  }
  return cache.emplace(key, std::move(entry)).first->second->sprite;
}

}  // namespace platform::ui
