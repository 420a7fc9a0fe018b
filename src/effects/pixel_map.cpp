/*
 * Decodes a picture file into RGBA8 pixels in memory and answers lookups by column and row. The
 * constructor checks the size, so GetPixel can count on at least one pixel.
 */
#include "effects/pixel_map.h"

#include <algorithm>
#include <filesystem>

#include <stb_image.h>

#include "platform/core/log.h"
#include "platform/data/scene_loader.h"

namespace game {

PixelMap::PixelMap(std::string name, int width, int height, std::vector<glm::u8vec4> pixels)
    : name_(std::move(name)), width_(width), height_(height), pixels_(std::move(pixels)) {
  // A size that does not match the pixels becomes one transparent black pixel, which keeps the
  // clamp ranges in GetPixel valid.
  if (width_ <= 0 || height_ <= 0 || pixels_.size() != static_cast<std::size_t>(width_) * height_) {
    width_ = height_ = 1;
    pixels_.assign(1, glm::u8vec4(0));
  }
}

std::shared_ptr<PixelMap> PixelMap::Load(std::string_view name) {
  std::filesystem::path file = platform::ContentDirectory() / "textures" / std::string(name);
  if (!file.has_extension()) file += ".png";
  int w = 0, h = 0, n = 0;
  // Asking for 4 channels makes stb_image deliver RGBA whatever the file holds, so the copy below
  // can take four bytes a pixel; n only receives the file's own channel count.
  stbi_uc* px = stbi_load(file.string().c_str(), &w, &h, &n, 4);
  if (!px) {
    platform::log::Error(file.string() + ": cannot read the picture (" + stbi_failure_reason() +
                         "); the map is left out");
    return nullptr;
  }
  std::vector<glm::u8vec4> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  std::copy_n(px, pixels.size() * 4, &pixels[0].x);
  stbi_image_free(px);
  return std::make_shared<PixelMap>(std::string(name), w, h, std::move(pixels));
}

glm::u8vec4 PixelMap::GetPixel(int x, int y) const {
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                 static_cast<std::size_t>(x)];
}

}  // namespace game
