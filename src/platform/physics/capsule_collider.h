#pragma once

#include "platform/physics/collider.h"

namespace platform::physics {

// Axis of a capsule in the object's frame.
enum class CapsuleDirection { X, Y, Z };

// A capsule: a cylinder with hemispherical caps. A height below twice the radius makes a sphere.
class CapsuleCollider : public Collider {
 public:
  glm::vec3 center{0.0f};  // metres, in the object's frame
  float radius = 0.5f;     // metres
  float height = 2.0f;     // metres, end to end including the caps
  CapsuleDirection direction = CapsuleDirection::Y;

 protected:
  ShapeDescription Describe() const override {
    ShapeDescription s;
    s.kind = ShapeKind::Capsule;
    s.center = center;
    s.dimensions = glm::vec3(radius, height, static_cast<float>(direction));
    return s;
  }
};

}  // namespace platform::physics
