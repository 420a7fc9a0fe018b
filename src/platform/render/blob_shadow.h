#pragma once

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/render/render_registry.h"

namespace platform::render {

// A soft dark spot drawn on the ground under an aircraft: a quad in its object's local XZ plane,
// darkest in the middle. The game moves the object onto the ground below the aircraft.
class BlobShadow : public Component {
 public:
  glm::vec2 size{6.0f, 6.0f};  // metres along local x and z
  float opacity = 0.5f;        // darkness at the centre, 0..1

  ~BlobShadow() override { RenderRegistry<BlobShadow>::Remove(this); }

 protected:
  void OnEnable() override { RenderRegistry<BlobShadow>::Add(this); }
  void OnDisable() override { RenderRegistry<BlobShadow>::Remove(this); }
};

}  // namespace platform::render
