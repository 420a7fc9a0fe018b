#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/data/field_codec.h"

namespace game {

// A picture kept readable on the CPU, for placement maps such as spawn maps: pixels RGBA8, rows top first.
class PixelMap {
 public:
  PixelMap(std::string name, int width, int height, std::vector<glm::u8vec4> pixels);

  // A PNG below content/textures (".png" may be left off). nullptr, with one error line, when the
  // file is missing or broken.
  static std::shared_ptr<PixelMap> Load(std::string_view name);

  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::string& Name() const { return name_; }
  // The pixel at column x and row y, clamped to the picture.
  glm::u8vec4 GetPixel(int x, int y) const;

 private:
  std::string name_;
  int width_;
  int height_;
  std::vector<glm::u8vec4> pixels_;
};

}  // namespace game

namespace platform {

// A pixel map in scene data: a file name below content/textures, or null for none.
template <>
struct Codec<std::shared_ptr<game::PixelMap>> {
  static constexpr const char* kName = "pixel map";
  static Json ToJson(const std::shared_ptr<game::PixelMap>& m) {
    if (!m) return nullptr;
    return m->Name();
  }
  static std::string FromJson(const Json& j, std::shared_ptr<game::PixelMap>& out, const ReferenceResolver&) {
    if (j.is_null()) {
      out.reset();
      return {};
    }
    if (!j.is_string()) return "expected a texture file name or null";
    out = game::PixelMap::Load(j.get<std::string>());
    return {};
  }
};

}  // namespace platform
