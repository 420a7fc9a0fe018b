#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace platform::physics {

// What kind of shape a collider asks the physics world to build.
enum class ShapeKind : std::uint8_t { Box, Sphere, Capsule, Mesh, Heightfield, Wheel };

// A collider's shape as the physics world builds it, in the collider's own (unscaled) frame. The
// world compares it every step and rebuilds the Bullet shape when it changes.
struct ShapeDescription {
  ShapeKind kind = ShapeKind::Box;
  glm::vec3 center{0.0f};      // metres, offset of the shape in the collider's frame
  glm::vec3 dimensions{0.0f};  // box: size; sphere: (radius); capsule: (radius, height, axis)
  int samplesX = 0;            // heightfield grid columns (along x)
  int samplesZ = 0;            // heightfield grid rows (along z)
  float cellSize = 0.0f;       // heightfield metres between samples
  std::uint64_t revision = 0;  // bumped when mesh or height data is replaced
  const std::vector<glm::vec3>* vertices = nullptr;     // mesh, collider frame, metres
  const std::vector<std::uint32_t>* indices = nullptr;  // mesh, three per triangle
  const std::vector<float>* heights = nullptr;          // heightfield, row-major [z * samplesX + x]

  // Same shape to build: equal parameters, data sizes and data revision. Floats compare bit for bit,
  // so a broken (NaN) shape stays "unchanged" and is reported once, not every step.
  bool SameShape(const ShapeDescription& o) const {
    return kind == o.kind && Same(center, o.center) && Same(dimensions, o.dimensions) &&
           samplesX == o.samplesX && samplesZ == o.samplesZ && Same(cellSize, o.cellSize) &&
           revision == o.revision && Size(vertices) == Size(o.vertices) && Size(indices) == Size(o.indices) &&
           Size(heights) == Size(o.heights);
  }

 private:
  static bool Same(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
  }
  static bool Same(const glm::vec3& a, const glm::vec3& b) {
    return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z);
  }
  template <class T>
  static std::size_t Size(const std::vector<T>* v) {
    return v ? v->size() : 0;
  }
};

}  // namespace platform::physics
