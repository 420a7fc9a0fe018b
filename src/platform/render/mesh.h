#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

namespace platform::render {

// Triangle geometry: per-vertex positions, normals, texture coordinates and colours (all the same
// length; normals, uvs and colours may be empty and then default), and indices, three per triangle,
// counter-clockwise seen from the front. Changing the arrays after it was drawn needs MarkChanged().
class Mesh {
 public:
  Mesh() = default;
  ~Mesh();
  Mesh(const Mesh& other);
  Mesh& operator=(const Mesh& other);

  std::vector<glm::vec3> vertices;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec2> uvs;
  std::vector<glm::u8vec4> colors;
  std::vector<std::uint32_t> indices;

  std::int64_t TriangleCount() const { return static_cast<std::int64_t>(indices.size() / 3); }
  // Axis-aligned box of the vertices (metres, mesh space); call after editing the vertices.
  void RecalculateBounds();
  // Smooth normals from the triangles.
  void RecalculateNormals();
  glm::vec3 BoundsMin() const { return boundsMin_; }
  glm::vec3 BoundsMax() const { return boundsMax_; }
  glm::vec3 BoundsCenter() const { return (boundsMin_ + boundsMax_) * 0.5f; }
  float BoundsRadius() const { return glm::length(boundsMax_ - boundsMin_) * 0.5f; }

  // Appends `other` moved by `transform`, tinting its vertex colours by `tint`: building one mesh out
  // of parts, so that a whole model is one draw.
  void Append(const Mesh& other, const glm::mat4& transform = glm::mat4(1.0f),
              glm::u8vec4 tint = {255, 255, 255, 255});
  // Sets every vertex colour.
  void SetColor(glm::u8vec4 color);

  // Asks for a new upload before the next draw.
  void MarkChanged() { ++version_; }
  std::uint32_t Version() const { return version_; }

  // Coarser copies for drawing the mesh small, finest first: level i has about kLodCells[i] cells
  // across its bounds, each LodCellSize(i) metres wide, merged into a vertex per cell and facing.
  // nullptr where a level would save under 30% of the triangles of the finer one drawn before it.
  // Built on first use and again after a change.
  static constexpr std::array<float, 2> kLodCells = {32.0f, 16.0f};
  const Mesh* Lod(std::size_t level) const;
  float LodCellSize(std::size_t level) const { return 2.0f * BoundsRadius() / kLodCells[level]; }

  // GPU copy, managed by the renderer.
  struct Gpu {
    std::uint32_t vao = 0, vbo = 0, ibo = 0;
    std::uint32_t generation = 0;
    std::uint32_t version = 0;
  };
  Gpu& GpuState() const { return gpu_; }

 private:
  void FreeGpu();

  glm::vec3 boundsMin_{0.0f};
  glm::vec3 boundsMax_{0.0f};
  std::uint32_t version_ = 1;
  mutable Gpu gpu_;
  mutable std::array<std::unique_ptr<Mesh>, kLodCells.size()> lods_;
  mutable std::uint32_t lodsVersion_ = 0;  // the version lods_ were made from
};

}  // namespace platform::render
