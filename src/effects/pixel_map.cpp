/*
 * Decodes a named picture once into an RGBA8 array, so later pixel lookups need only clamping and
 * index arithmetic, not the file.
 */
#include "effects/pixel_map.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/log.h"
#include "platform/data/content_image.h"

namespace game {

PixelMap::PixelMap(std::string name, int width, int height, std::vector<glm::u8vec4> pixels)
    : name_(std::move(name)), width_(width), height_(height), pixels_(std::move(pixels)) {
  // A size that does not match the pixel count becomes one all-zero pixel, so GetPixel always has
  // a valid index to clamp to.
  if (width_ <= 0 || height_ <= 0 || pixels_.size() != static_cast<std::size_t>(width_) * height_) {
    width_ = height_ = 1;
    pixels_.assign(1, glm::u8vec4(0));
  }
}

std::shared_ptr<PixelMap> PixelMap::Load(std::string_view name) {
  namespace images = platform::content_images;
  std::string why;
  auto file = images::TextureFile(name, &why);
  images::Picture picture;
  if (file) {
    if (!file->has_extension()) *file += ".png";
    images::Load(*file, images::Kind::SpawnMap, images::Format::Rgba8, picture, &why);
  }
  // Load's result is not checked; a width still at zero or below marks failure of either step.
  if (picture.width <= 0) {
    platform::log::Error((file ? file->string() : std::string(name)) + ": cannot read the picture (" + why +
                         "); the map is left out");
    return nullptr;
  }
  std::vector<glm::u8vec4> pixels(static_cast<std::size_t>(picture.width) *
                                  static_cast<std::size_t>(picture.height));
  // Counted in bytes, four a pixel: a 2 by 3 picture copies 24.
  std::copy_n(picture.rgba.data(), pixels.size() * 4, &pixels[0].x);
  return std::make_shared<PixelMap>(std::string(name), picture.width, picture.height, std::move(pixels));
}

glm::u8vec4 PixelMap::GetPixel(int x, int y) const {
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  // Rows lie end to end: at width 4, column 1 of row 2 is index 9.
  return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                 static_cast<std::size_t>(x)];
}

}  // namespace game
