#pragma once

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

  // A coarser copy for drawing the mesh small: about kFarLodCells cells across its bounds, each
  // FarLodCellSize() metres wide, merged into a vertex per cell and facing. nullptr where merging
  // would save under 30% of the triangles. Built on first use and again after a change.
  const Mesh* FarLod() const;
  static constexpr float kFarLodCells = 16.0f;
  float FarLodCellSize() const { return 2.0f * BoundsRadius() / kFarLodCells; }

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
  mutable std::unique_ptr<Mesh> farLod_;
  mutable std::uint32_t farLodVersion_ = 0;  // the version farLod_ was made from
};

}  // namespace platform::render
