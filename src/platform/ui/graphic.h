#pragma once

#include <glm/vec4.hpp>

#include "platform/core/component.h"
#include "platform/ui/mesh_builder.h"
#include "platform/ui/rect_layout.h"

namespace platform::ui {

// Base of everything a canvas draws (pictures, text). It draws into its object's layout rectangle
// (or the nearest ancestor's) and, as a raycast target, takes the pointer hits there.
class Graphic : public Component {
 public:
  glm::vec4 color{1.0f};      // red, green, blue, opacity, 0..1
  bool raycastTarget = true;  // takes pointer hits (and so hides what lies behind from them)

  // Emits the graphic's quads for `frame` (called while the draw list is built, main thread).
  virtual void Populate(MeshBuilder& mesh, const LayoutFrame& frame) = 0;
  // Whether a point in local units hits the graphic; the rectangle by default.
  virtual bool HitTest(glm::vec2 local, const LayoutFrame& frame) const { return frame.rect.Contains(local); }

  // The colour a selectable puts over the graphic for its state (normal, pressed, disabled...).
  void SetStateTint(glm::vec4 tint) { stateTint_ = tint; }
  glm::vec4 StateTint() const { return stateTint_; }
  // color times the state tint.
  glm::vec4 DrawColor() const { return color * stateTint_; }

 private:
  glm::vec4 stateTint_{1.0f};
};

}  // namespace platform::ui
