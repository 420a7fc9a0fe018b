/*
 * Turns quads in local units into the vertices, indices and commands of a draw list. Rect only
 * works out corners and hands them to Quad, which does the appending with the frame, opacity and
 * clip last given to SetContext; until a frame is set, Quad emits nothing.
 */
#include "platform/ui/mesh_builder.h"

#include <algorithm>

namespace platform::ui {

glm::u8vec4 ToVertexColor(glm::vec4 color) {
  // Adding 0.5 makes the truncating casts round to nearest: 0.5 becomes 128, and 1.0 becomes 255.5
  // and then 255, so nothing overflows.
  const glm::vec4 c = glm::clamp(color, 0.0f, 1.0f) * 255.0f + 0.5f;
  return glm::u8vec4(static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g),
                     static_cast<std::uint8_t>(c.b), static_cast<std::uint8_t>(c.a));
}

void MeshBuilder::Quad(TextureId texture, bool alphaOnly, const glm::vec2 (&pos)[4], const glm::vec2 (&uv)[4],
                       glm::vec4 color) {
  color.a *= alpha_;
  if (color.a <= 0.0f || !frame_) return;
  const glm::u8vec4 c = ToVertexColor(color);
  if (c.a == 0) return;

  // Indices count from the start of the whole vertex list, so the offset is taken before the
  // corners are added.
  const auto base = static_cast<std::uint32_t>(list_.vertices.size());
  for (int i = 0; i < 4; ++i)
    list_.vertices.push_back({frame_->ToScreen(pos[i]), uv[i], c});
  const std::uint32_t first = static_cast<std::uint32_t>(list_.indices.size());
  for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
    list_.indices.push_back(base + i);

  if (!list_.commands.empty()) {
    DrawCommand& last = list_.commands.back();
    // A command draws one unbroken index range, so the new indices must start where the last range
    // ends.
    if (last.texture == texture && last.alphaOnlyTexture == alphaOnly && last.clip == clip_ &&
        last.firstIndex + last.indexCount == first) {
      last.indexCount += 6;
      ++quads_;
      return;
    }
  }
  list_.commands.push_back({texture, first, 6, clip_, alphaOnly});
  ++quads_;
}

void MeshBuilder::Rect(TextureId texture, bool alphaOnly, const LayoutRect& rect, glm::vec2 uvTopLeft,
                       glm::vec2 uvBottomRight, glm::vec4 color) {
  const glm::vec2 lo = rect.min;
  const glm::vec2 hi = rect.Max();
  // Clockwise from the top left; y is up, so hi.y is the top edge.
  const glm::vec2 pos[4] = {{lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}, {lo.x, lo.y}};
  const glm::vec2 uv[4] = {
      uvTopLeft, {uvBottomRight.x, uvTopLeft.y}, uvBottomRight, {uvTopLeft.x, uvBottomRight.y}};
  Quad(texture, alphaOnly, pos, uv, color);
}

}  // namespace platform::ui
