/*
 * Takes ownership of the given arrays by move; Describe then lends pointers to them with a
 * revision that marks each replacement.
 */
#include "platform/physics/mesh_collider.h"

namespace platform::physics {

void MeshCollider::SetMesh(std::vector<glm::vec3> newVertices, std::vector<std::uint32_t> newIndices) {
  vertices = std::move(newVertices);
  indices = std::move(newIndices);
  ++revision_;
}

ShapeDescription MeshCollider::Describe() const {
  ShapeDescription s;
  s.kind = ShapeKind::Mesh;
  s.vertices = &vertices;
  s.indices = &indices;
  s.revision = revision_;
  return s;
}

}  // namespace platform::physics
