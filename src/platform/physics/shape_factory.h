#pragma once

#include <memory>
#include <string>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>

#include "platform/physics/shape_description.h"

namespace platform::physics::detail {

// A built Bullet shape with the data it points into.
struct BuiltShape {
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleIndexVertexArray> triangles;  // mesh: the shape reads it
  std::vector<btScalar> vertexData;                       // mesh: scaled xyz triples
  std::vector<int> indexData;                             // mesh
  std::vector<float> heightData;                          // heightfield
  glm::vec3 offset{0.0f};    // metres from the collider's origin to the shape's, in the collider's frame
  float innerRadius = 0.0f;  // metres: radius of a sphere that fits inside (for swept collision)
};

// Builds `desc` at the object's `scale`. Returns an empty string, or what is wrong with the shape (the
// output is then unusable).
std::string BuildShape(const ShapeDescription& desc, const glm::vec3& scale, BuiltShape& out);

}  // namespace platform::physics::detail
