/*
 * Holds triangle geometry on the CPU together with two things derived from it: GPU buffers and
 * coarser copies for distant drawing. A version counter ties them together, since whatever was
 * made from an older version is stale and has to be made again. Copying takes the geometry and
 * bounds only, so no two meshes ever hold the same GPU handles.
 */
#include "platform/render/mesh.h"

#include <epoxy/gl.h>

#include "platform/render/gpu.h"
#include "platform/render/mesh_lod.h"

namespace platform::render {

Mesh::~Mesh() {
  FreeGpu();
}

Mesh::Mesh(const Mesh& other)
    : vertices(other.vertices),
      normals(other.normals),
      uvs(other.uvs),
      colors(other.colors),
      indices(other.indices),
      boundsMin_(other.boundsMin_),
      boundsMax_(other.boundsMax_) {}

Mesh& Mesh::operator=(const Mesh& other) {
  if (this == &other) return *this;
  vertices = other.vertices;
  normals = other.normals;
  uvs = other.uvs;
  colors = other.colors;
  indices = other.indices;
  boundsMin_ = other.boundsMin_;
  boundsMax_ = other.boundsMax_;
  // This mesh keeps its own GPU buffers and coarser copies, which now show the old geometry; the
  // new version makes them stale.
  MarkChanged();
  return *this;
}

void Mesh::FreeGpu() {
  // Handles mean something only in the generation that created them; otherwise they are just
  // forgotten.
  if (gpu::Owns(gpu_.generation)) {
    glDeleteVertexArrays(1, &gpu_.vao);
    glDeleteBuffers(1, &gpu_.vbo);
    glDeleteBuffers(1, &gpu_.ibo);
  }
  gpu_ = {};
}

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    boundsMin_ = boundsMax_ = glm::vec3(0.0f);
    return;
  }
  boundsMin_ = boundsMax_ = vertices[0];
  for (const auto& v : vertices) {
    boundsMin_ = glm::min(boundsMin_, v);
    boundsMax_ = glm::max(boundsMax_, v);
  }
}

void Mesh::RecalculateNormals() {
  normals.assign(vertices.size(), glm::vec3(0.0f));
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    const auto a = indices[i], b = indices[i + 1], c = indices[i + 2];
    // The cross product is twice the triangle's area long, so large faces weigh more in the sum.
    // Vertices duplicated along a seam are not joined and get separate normals.
    const glm::vec3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  for (auto& n : normals) {
    const float len = glm::length(n);
    n = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
  }
}

void Mesh::Append(const Mesh& other, const glm::mat4& transform, glm::u8vec4 tint) {
  const auto base = static_cast<std::uint32_t>(vertices.size());
  // The inverse transpose keeps normals perpendicular to their surface under uneven scaling.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
  // Keep every array as long as the vertices, so parts with and without extras can be mixed.
  normals.resize(vertices.size(), glm::vec3(0, 1, 0));
  uvs.resize(vertices.size(), glm::vec2(0.0f));
  colors.resize(vertices.size(), glm::u8vec4(255));
  for (std::size_t i = 0; i < other.vertices.size(); ++i) {
    vertices.push_back(glm::vec3(transform * glm::vec4(other.vertices[i], 1.0f)));
    const glm::vec3 n = i < other.normals.size() ? other.normals[i] : glm::vec3(0, 1, 0);
    normals.push_back(glm::normalize(normalMatrix * n));
    uvs.push_back(i < other.uvs.size() ? other.uvs[i] : glm::vec2(0.0f));
    const glm::u8vec4 c = i < other.colors.size() ? other.colors[i] : glm::u8vec4(255);
    // Widened to 32 bits because 8 would overflow: 200 tinted by 128 is 25600 / 255 = 100.
    colors.push_back(glm::u8vec4(glm::uvec4(c) * glm::uvec4(tint) / 255u));
  }
  // A mirroring transform turns every triangle inside out unless its winding is reversed too.
  const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
  for (std::size_t i = 0; i + 2 < other.indices.size(); i += 3) {
    indices.push_back(base + other.indices[i]);
    indices.push_back(base + other.indices[mirrored ? i + 2 : i + 1]);
    indices.push_back(base + other.indices[mirrored ? i + 1 : i + 2]);
  }
  RecalculateBounds();
  MarkChanged();
}

// `level` must be below kLodCells.size(). The pointer lasts until the first call after a change,
// which rebuilds every level.
const Mesh* Mesh::Lod(std::size_t level) const {
  if (lodsVersion_ != version_) {
    lodsVersion_ = version_;
    std::int64_t finer = TriangleCount();
    for (std::size_t i = 0; i < kLodCells.size(); ++i) {
      Mesh lod = ClusteredLod(*this, LodCellSize(i));
      // Compared with the last level kept: from 1000 triangles, 700 is kept and the next level
      // then needs 490 or fewer; had the first come to 800, it would be dropped and the next
      // measured against 1000.
      const bool worthIt = lod.TriangleCount() > 0 && lod.TriangleCount() * 10 <= finer * 7;
      lods_[i] = worthIt ? std::make_unique<Mesh>(std::move(lod)) : nullptr;
      if (worthIt) finer = lods_[i]->TriangleCount();
    }
  }
  return lods_[level].get();
}

void Mesh::SetColor(glm::u8vec4 color) {
  colors.assign(vertices.size(), color);
  MarkChanged();
}

}  // namespace platform::render
