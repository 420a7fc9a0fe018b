#pragma once

#include <memory>
#include <string>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>

#include "platform/physics/shape_description.h"

namespace platform::physics::detail {

// One more piece of a shape built in pieces, with the data it points into.
struct BuiltTile {
  std::unique_ptr<btCollisionShape> shape;
  std::vector<float> heightData;
  glm::vec3 offset{0.0f};  // metres from the collider's origin to the piece's, in the collider's frame
};

// Heightfield cells along each side of one tile. Each tile is a collision object of its own whose
// bounds hug its own lowest and highest sample, so a craft flying over low ground is not paired
// with the whole island's bounding box (which reaches up to its highest hill).
constexpr int kHeightfieldTileCells = 16;

// A built Bullet shape with the data it points into.
struct BuiltShape {
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleIndexVertexArray> triangles;  // mesh: the shape reads it
  std::vector<btScalar> vertexData;                       // mesh: scaled xyz triples
  std::vector<int> indexData;                             // mesh
  std::vector<float> heightData;                          // heightfield (its first tile)
  std::vector<BuiltTile> tiles;                           // heightfield: the tiles after the first
  glm::vec3 offset{0.0f};    // metres from the collider's origin to the shape's, in the collider's frame
  float innerRadius = 0.0f;  // metres: radius of a sphere that fits inside (for swept collision)
};

// Builds `desc` at the object's `scale`. Returns an empty string, or what is wrong with the shape (the
// output is then unusable).
std::string BuildShape(const ShapeDescription& desc, const glm::vec3& scale, BuiltShape& out);

}  // namespace platform::physics::detail
