#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/render/mesh_renderer.h"

namespace game {

// Flat ground shapes drawn by a scene-editing tool, turned into one mesh for its renderer.
class ShapeCreator : public platform::Component {
 public:
  platform::Ref<platform::render::MeshRenderer> meshFilter;
  std::vector<std::vector<glm::vec3>> shapes;  // closed polygons, object space; one inside another is a hole
  bool showShapesList = false;                 // editor display only
  float handleRadius = 0.5f;                   // metres, editor display only

  // Builds the composite mesh of `shapes` and gives it to meshFilter (nothing without one).
  void UpdateMeshDisplay();
};

}  // namespace game
