#include "platform/ui/draw_list.h"

#include <cmath>

namespace platform::ui {

bool MapsTexelsOneToOne(const DrawList& list, const DrawCommand& c, glm::ivec2 pictureSize) {
  if (pictureSize.x <= 0 || pictureSize.y <= 0 || c.indexCount == 0 || c.indexCount % 3 != 0 ||
      static_cast<std::size_t>(c.firstIndex) + c.indexCount > list.indices.size())
    return false;
  // A thousandth of a pixel moves a filtered sample by far less than one step of 8-bit colour.
  constexpr float kTolerance = 1e-3f;
  const glm::vec2 size(pictureSize);
  auto near = [](glm::vec2 a, glm::vec2 b) {
    return std::abs(a.x - b.x) <= kTolerance && std::abs(a.y - b.y) <= kTolerance;
  };
  const std::uint32_t end = c.firstIndex + c.indexCount;
  for (std::uint32_t i = c.firstIndex; i < end; i += 3) {
    glm::vec2 offset{0.0f};
    for (std::uint32_t k = 0; k < 3; ++k) {
      const std::uint32_t v = list.indices[i + k];
      if (v >= list.vertices.size()) return false;
      // Texel minus pixel position: one whole-number offset for all three corners means the
      // triangle's map is a pure shift by whole pixels.
      const glm::vec2 d = list.vertices[v].uv * size - list.vertices[v].position;
      if (k == 0) {
        offset = d;
        if (!near(d, glm::round(d))) return false;
      } else if (!near(d, offset)) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace platform::ui
