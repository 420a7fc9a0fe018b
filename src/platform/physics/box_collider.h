#pragma once

#include "platform/physics/collider.h"

namespace platform::physics {

// An axis-aligned box in the object's frame.
class BoxCollider : public Collider {
 public:
  glm::vec3 center{0.0f};  // metres, box centre in the object's frame
  glm::vec3 size{1.0f};    // metres, full edge lengths (before the object's scale)

 protected:
  ShapeDescription Describe() const override {
    ShapeDescription s;
    s.kind = ShapeKind::Box;
    s.center = center;
    s.dimensions = size;
    return s;
  }
};

}  // namespace platform::physics
