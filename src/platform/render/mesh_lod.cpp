/*
 * Simplifies a mesh by vertex clustering. Each vertex gets a sortable key made of its grid cell,
 * the way its normal faces and its colour. Sorting puts equal keys side by side, so one pass over
 * the runs emits one averaged vertex per run and notes in a table where each old vertex went. The
 * triangles are then rewritten through that table, and the bounds are computed last, from the
 * merged vertices.
 */
#include "platform/render/mesh_lod.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace platform::render {

namespace {

// Three 20-bit cell coordinates fill bits 0 to 59 and the facing, at most 5, takes bits 60 to 62,
// so one 64-bit key holds them all.
constexpr std::uint64_t kCellBits = 20;
constexpr std::uint64_t kCellMask = (1u << kCellBits) - 1;

// Which way a normal faces: 0..5 for +x, -x, +y, -y, +z, -z.
std::uint64_t Facing(const glm::vec3& n) {
  const glm::vec3 a = glm::abs(n);
  const int axis = a.x >= a.y && a.x >= a.z ? 0 : (a.y >= a.z ? 1 : 2);
  return static_cast<std::uint64_t>(axis * 2 + (n[axis] < 0.0f ? 1 : 0));
}

}  // namespace

Mesh ClusteredLod(const Mesh& mesh, float cellSize) {
  Mesh out;
  const std::size_t n = mesh.vertices.size();
  // Written as a negated test so that a NaN size also returns a plain copy instead of reaching the
  // division.
  if (n == 0 || !(cellSize > 0.0f)) return mesh;
  auto normalOf = [&](std::size_t i) {
    return i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0, 1, 0);
  };
  auto colorOf = [&](std::size_t i) { return i < mesh.colors.size() ? mesh.colors[i] : glm::u8vec4(255); };
  // Each vertex's cell and facing as one key, then its colour, so that parts painted apart stay apart;
  // sorting brings each cluster's vertices together.
  struct Key {
    std::uint64_t cellAndFacing;
    std::uint32_t color;
    std::uint32_t vertex;
    bool operator<(const Key& o) const {
      return cellAndFacing != o.cellAndFacing ? cellAndFacing < o.cellAndFacing : color < o.color;
    }
    bool SameCluster(const Key& o) const { return cellAndFacing == o.cellAndFacing && color == o.color; }
  };
  std::vector<Key> keys(n);
  const glm::vec3 origin = mesh.BoundsMin();
  for (std::size_t i = 0; i < n; ++i) {
    const glm::vec3 c = glm::floor((mesh.vertices[i] - origin) / cellSize);
    // Clamped before the cast, so cells past 1048575 share the last one rather than spill into the
    // next coordinate's bits.
    auto bits = [](float v) {
      return static_cast<std::uint64_t>(std::clamp(v, 0.0f, static_cast<float>(kCellMask)));
    };
    const std::uint64_t key = bits(c.x) | bits(c.y) << kCellBits | bits(c.z) << (2 * kCellBits) |
                              Facing(normalOf(i)) << (3 * kCellBits);
    const glm::u8vec4 c8 = colorOf(i);
    const std::uint32_t color = static_cast<std::uint32_t>(c8.r) | static_cast<std::uint32_t>(c8.g) << 8 |
                                static_cast<std::uint32_t>(c8.b) << 16 |
                                static_cast<std::uint32_t>(c8.a) << 24;
    keys[i] = {key, color, static_cast<std::uint32_t>(i)};
  }
  std::sort(keys.begin(), keys.end());
  std::vector<std::uint32_t> cluster(n);
  for (std::size_t k = 0; k < n;) {
    std::size_t end = k;
    glm::vec3 position(0.0f), normal(0.0f);
    glm::vec2 uv(0.0f);
    glm::vec4 color(0.0f);
    for (; end < n && keys[end].SameCluster(keys[k]); ++end) {
      const std::uint32_t i = keys[end].vertex;
      position += mesh.vertices[i];
      normal += normalOf(i);
      uv += i < mesh.uvs.size() ? mesh.uvs[i] : glm::vec2(0.0f);
      color += glm::vec4(colorOf(i));
      cluster[i] = static_cast<std::uint32_t>(out.vertices.size());
    }
    const float count = static_cast<float>(end - k);
    const float length = glm::length(normal);
    out.vertices.push_back(position / count);
    // A sum too short to normalise, as from zero normals, falls back to the normal of the run's
    // first vertex and avoids dividing by zero.
    out.normals.push_back(length > 1e-6f ? normal / length : normalOf(keys[k].vertex));
    out.uvs.push_back(uv / count);
    out.colors.push_back(glm::u8vec4(glm::round(color / count)));
    k = end;
  }
  for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const std::uint32_t a = cluster[mesh.indices[t]], b = cluster[mesh.indices[t + 1]],
                        c = cluster[mesh.indices[t + 2]];
    // A triangle with two corners in one cluster has no area left; the others keep their winding.
    if (a != b && b != c && a != c) out.indices.insert(out.indices.end(), {a, b, c});
  }
  out.RecalculateBounds();
  return out;
}

}  // namespace platform::render
