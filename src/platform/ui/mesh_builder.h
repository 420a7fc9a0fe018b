#pragma once

#include <glm/glm.hpp>

#include "platform/ui/draw_list.h"
#include "platform/ui/rect_layout.h"

namespace platform::ui {

// Appends a graphic's quads to a draw list, mapping local units to screen pixels, multiplying the
// colour by the inherited opacity, and merging consecutive quads of one texture and clip rectangle
// into one command.
class MeshBuilder {
 public:
  explicit MeshBuilder(DrawList& list) : list_(list) {}

  // Context of the graphic about to emit: its frame, inherited opacity (0..1) and clip rectangle.
  void SetContext(const LayoutFrame& frame, float alpha, glm::ivec4 clip) {
    frame_ = &frame;
    alpha_ = alpha;
    clip_ = clip;
  }

  // A quad with corners in local units (drawn as triangles 0-1-2 and 0-2-3; pass corner 2 twice for
  // a triangle). uv (0, 0) is the top left of the picture.
  void Quad(TextureId texture, bool alphaOnly, const glm::vec2 (&pos)[4], const glm::vec2 (&uv)[4],
            glm::vec4 color);
  // An axis-aligned local rectangle; uvTopLeft belongs to its top-left corner (min x, max y).
  void Rect(TextureId texture, bool alphaOnly, const LayoutRect& rect, glm::vec2 uvTopLeft,
            glm::vec2 uvBottomRight, glm::vec4 color);

  int QuadCount() const { return quads_; }

 private:
  DrawList& list_;
  const LayoutFrame* frame_ = nullptr;
  float alpha_ = 1.0f;
  glm::ivec4 clip_{0, 0, -1, -1};
  int quads_ = 0;
};

// A colour of 0..1 components as 8-bit vertex colour.
glm::u8vec4 ToVertexColor(glm::vec4 color);

}  // namespace platform::ui
