#pragma once

#include "platform/physics/collider.h"

namespace platform::physics {

// A sphere; the largest axis of the object's scale scales its radius.
class SphereCollider : public Collider {
 public:
  glm::vec3 center{0.0f};  // metres, in the object's frame
  float radius = 0.5f;     // metres

 protected:
  ShapeDescription Describe() const override {
    ShapeDescription s;
    s.kind = ShapeKind::Sphere;
    s.center = center;
    s.dimensions = glm::vec3(radius, 0.0f, 0.0f);
    return s;
  }
};

}  // namespace platform::physics
