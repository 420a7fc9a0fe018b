#pragma once

#include <cstdint>
#include <vector>

#include "platform/physics/collider.h"

namespace platform::physics {

// A static triangle mesh (buildings, props). It never joins a Rigidbody, even below one.
class MeshCollider : public Collider {
 public:
  std::vector<glm::vec3> vertices;     // metres, in the object's frame
  std::vector<std::uint32_t> indices;  // three per triangle, into `vertices`

  // Replaces the mesh; the shape is rebuilt at the next physics step. Editing the vectors in place
  // after the collider went live needs a call to MarkMeshChanged().
  void SetMesh(std::vector<glm::vec3> newVertices, std::vector<std::uint32_t> newIndices);
  void MarkMeshChanged() { ++revision_; }

 protected:
  ShapeDescription Describe() const override;

 private:
  std::uint64_t revision_ = 0;
};

}  // namespace platform::physics
