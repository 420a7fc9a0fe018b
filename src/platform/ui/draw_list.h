#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace platform::ui {

// What the UI asks the renderer to draw, in screen pixels with the origin at the top left.
// The UI toolkit fills it once a frame; the renderer draws it after the 3D scene and image effects.
using TextureId = std::uint32_t;  // 0: plain white
constexpr TextureId kWhiteTexture = 0;

struct UiVertex {
  glm::vec2 position;  // pixels
  glm::vec2 uv;        // (0, 0) is the top left of the picture, its first pixel row
  glm::u8vec4 color;   // straight (not premultiplied) alpha
};

struct DrawCommand {
  TextureId texture = kWhiteTexture;
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
  glm::ivec4 clip{0, 0, -1, -1};  // x, y, width, height in pixels; width < 0: no clipping
  bool alphaOnlyTexture = false;  // single-channel texture (font atlas): colour from the vertex
};

struct DrawList {
  std::vector<UiVertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<DrawCommand> commands;
  void Clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
  }
  // Appends the vertices and indices of an axis-aligned rectangle from `min` to `max` (pixels), uv 0..1;
  // the caller adds or extends the command that draws it.
  void AddQuad(glm::vec2 min, glm::vec2 max, glm::u8vec4 color) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.push_back({min, {0, 0}, color});
    vertices.push_back({{max.x, min.y}, {1, 0}, color});
    vertices.push_back({max, {1, 1}, color});
    vertices.push_back({{min.x, max.y}, {0, 1}, color});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
};

// Whether every triangle of `c` lays the picture's texels one to one onto whole screen pixels (unscaled,
// unturned, unmirrored, at a whole-pixel offset). Each pixel then samples the centre of one texel, so
// nearest sampling gives exactly what filtering would, for less work. pictureSize: texels.
bool MapsTexelsOneToOne(const DrawList& list, const DrawCommand& c, glm::ivec2 pictureSize);

// A CPU-side picture the UI draws from (a font atlas or a sprite sheet). The renderer uploads it
// when it first sees its id and again whenever `version` changes.
struct Image {
  int width = 0;
  int height = 0;
  int channels = 4;  // 1 (alpha) or 4 (RGBA8)
  std::vector<std::uint8_t> pixels;
  std::uint32_t version = 1;
};

}  // namespace platform::ui
