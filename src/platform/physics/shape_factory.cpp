/*
 * Turns a ShapeDescription and the object's scale into a Bullet shape, or into a sentence saying
 * why it cannot be built. BuildShape checks what all kinds share, the scale and the centre, then
 * hands over to the builder for the kind, which checks its own input and returns an empty string
 * on success. Mesh and heightfield shapes keep raw pointers into vectors of the BuiltShape, so
 * those vectors must outlive the shape and must not be resized once it exists.
 */
#include "platform/physics/shape_factory.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include "platform/physics/bullet_convert.h"

namespace platform::physics::detail {
namespace {

// Prints a float for error messages without padding zeros: 0.5 becomes "0.500000" and then "0.5",
// while 2 becomes "2.000000", then "2." and finally "2". Non-finite values are spelled out first
// so their text does not depend on the standard library.
std::string Text(float f) {
  if (std::isnan(f)) return "nan";
  if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
  std::string s = std::to_string(f);
  s.erase(s.find_last_not_of('0') + 1);
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}
std::string Text(const glm::vec3& v) {
  return "(" + Text(v.x) + ", " + Text(v.y) + ", " + Text(v.z) + ")";
}

bool Positive(float f) {
  return std::isfinite(f) && f > 0.0f;
}

std::string BuildBox(const ShapeDescription& s, const glm::vec3& scale, BuiltShape& out) {
  const glm::vec3 size = s.dimensions;
  if (!Positive(size.x) || !Positive(size.y) || !Positive(size.z))
    return "size must be finite and greater than zero on every axis, got " + Text(size);
  // Bullet takes half extents, which must be positive, so a mirroring scale counts by its size:
  // (2, 4, 6) at scale (1, -2, 1) gives halves (1, 4, 3) and an inner radius of 1. The offset
  // keeps the sign, so the centre moves to the mirrored side.
  const glm::vec3 half = 0.5f * size * glm::abs(scale);
  out.shape = std::make_unique<btBoxShape>(ToBt(half));
  out.offset = s.center * scale;
  out.innerRadius = std::min({half.x, half.y, half.z});
  return {};
}

std::string BuildSphere(const ShapeDescription& s, const glm::vec3& scale, BuiltShape& out) {
  const float radius = s.dimensions.x;
  if (!Positive(radius)) return "radius must be finite and greater than zero, got " + Text(radius);
  const glm::vec3 a = glm::abs(scale);
  // A Bullet sphere cannot be stretched, so one factor has to serve all axes: radius 0.5 at scale
  // (1, 3, 2) gives 1.5.
  const float r = radius * std::max({a.x, a.y, a.z});
  out.shape = std::make_unique<btSphereShape>(r);
  out.offset = s.center * scale;
  out.innerRadius = r;
  return {};
}

std::string BuildCapsule(const ShapeDescription& s, const glm::vec3& scale, BuiltShape& out) {
  const float radius = s.dimensions.x, height = s.dimensions.y;
  // The axis index travels in a float slot: 0 is X, 1 is Y and 2 is Z.
  const int axis = static_cast<int>(s.dimensions.z);
  if (!Positive(radius)) return "radius must be finite and greater than zero, got " + Text(radius);
  if (!std::isfinite(height) || height < 0.0f)
    return "height must be finite and not negative, got " + Text(height);
  if (axis < 0 || axis > 2) return "direction must be X, Y or Z";
  const glm::vec3 a = glm::abs(scale);
  const float along = a[axis];
  // The two remainders pick the axes other than the capsule's own; for Y (1) they are 2 and 0. The
  // larger one scales the radius, as the caps must stay round.
  const float across = std::max(a[(axis + 1) % 3], a[(axis + 2) % 3]);
  const float r = radius * across;
  // The described height runs from tip to tip, while Bullet wants the distance between the cap
  // centres, so two radii come off. Height 2 with radius 0.5 leaves 1; a height below two radii
  // leaves 0, which is a plain sphere.
  const float straight = std::max(0.0f, height * along - 2.0f * r);
  if (axis == 0)
    out.shape = std::make_unique<btCapsuleShapeX>(r, straight);
  else if (axis == 1)
    out.shape = std::make_unique<btCapsuleShape>(r, straight);
  else
    out.shape = std::make_unique<btCapsuleShapeZ>(r, straight);
  out.offset = s.center * scale;
  out.innerRadius = r;
  return {};
}

std::string BuildMesh(const ShapeDescription& s, const glm::vec3& scale, BuiltShape& out) {
  static const std::vector<glm::vec3> kNoVertices;
  static const std::vector<std::uint32_t> kNoIndices;
  // A null pointer counts as empty data and ends in the error just below.
  const auto& vertices = s.vertices ? *s.vertices : kNoVertices;
  const auto& indices = s.indices ? *s.indices : kNoIndices;
  if (indices.empty() || vertices.empty()) return "the mesh needs at least one triangle";
  if (indices.size() % 3 != 0)
    return "index count " + std::to_string(indices.size()) + " is not a multiple of 3";
  if (indices.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) ||
      vertices.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
    return "the mesh is too large";
  // Bullet follows indices without a bounds check, so one bad index would read outside the vertex
  // buffer. Together with the size limit above, this also means each index fits the int it is
  // converted to.
  for (std::size_t i = 0; i < indices.size(); ++i)
    if (indices[i] >= vertices.size())
      return "index " + std::to_string(indices[i]) + " at position " + std::to_string(i) +
             " is out of range (" + std::to_string(vertices.size()) + " vertices)";
  out.vertexData.reserve(vertices.size() * 3);
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    if (!Finite(vertices[i])) return "vertex " + std::to_string(i) + " is not finite";
    const glm::vec3 v = vertices[i] * scale;
    out.vertexData.insert(out.vertexData.end(), {v.x, v.y, v.z});
  }
  out.indexData.assign(indices.begin(), indices.end());
  // Both buffers are complete before their addresses are taken, since growing either one later
  // would leave the array pointing at freed memory. The strides are in bytes: three ints per
  // triangle and three scalars per vertex.
  out.triangles = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(indices.size() / 3), out.indexData.data(), static_cast<int>(3 * sizeof(int)),
      static_cast<int>(vertices.size()), out.vertexData.data(), static_cast<int>(3 * sizeof(btScalar)));
  // The constructor builds its bounding volume tree from the triangles right away, so they must
  // already be in place; true selects quantized, smaller tree nodes. innerRadius stays 0 because a
  // triangle surface has no inside for a sphere to fit in.
  out.shape = std::make_unique<btBvhTriangleMeshShape>(out.triangles.get(), true);
  return {};
}

std::string BuildHeightfield(const ShapeDescription& s, const glm::vec3& scale, BuiltShape& out) {
  static const std::vector<float> kNoHeights;
  const auto& heights = s.heights ? *s.heights : kNoHeights;
  if (s.samplesX < 2 || s.samplesZ < 2)
    return "the grid needs at least 2 x 2 samples, got " + std::to_string(s.samplesX) + " x " +
           std::to_string(s.samplesZ);
  if (!Positive(s.cellSize)) return "cellSize must be finite and greater than zero, got " + Text(s.cellSize);
  // Multiplied as size_t so that a large grid cannot overflow int.
  const std::size_t expected = static_cast<std::size_t>(s.samplesX) * static_cast<std::size_t>(s.samplesZ);
  if (heights.size() != expected)
    return "expected " + std::to_string(expected) + " heights (" + std::to_string(s.samplesX) + " x " +
           std::to_string(s.samplesZ) + "), got " + std::to_string(heights.size());
  for (std::size_t i = 0; i < heights.size(); ++i)
    if (!std::isfinite(heights[i])) return "height " + std::to_string(i) + " is not finite";
  const glm::vec3 a = glm::abs(scale);
  const int cellsX = s.samplesX - 1, cellsZ = s.samplesZ - 1;
  // Steps through cells, not samples. A row of 41 samples has 40 cells, so tiles start at 0, 16
  // and 32 and hold 17, 17 and 9 samples.
  for (int z0 = 0; z0 < cellsZ; z0 += kHeightfieldTileCells) {
    for (int x0 = 0; x0 < cellsX; x0 += kHeightfieldTileCells) {
      // Neighbouring tiles share their edge samples, so the surface has no seam.
      const int w = std::min(kHeightfieldTileCells, cellsX - x0) + 1;
      const int l = std::min(kHeightfieldTileCells, cellsZ - z0) + 1;
      const bool first = x0 == 0 && z0 == 0;
      BuiltTile tile;
      // The first tile lives in `out` itself and the others in out.tiles, and the heights must be
      // written where their shape will be kept.
      std::vector<float>& data = first ? out.heightData : tile.heightData;
      data.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(l));
      float lo = std::numeric_limits<float>::max(), hi = std::numeric_limits<float>::lowest();
      for (int z = 0; z < l; ++z)
        for (int x = 0; x < w; ++x) {
          const float h = heights[static_cast<std::size_t>(z0 + z) * static_cast<std::size_t>(s.samplesX) +
                                  static_cast<std::size_t>(x0 + x)];
          data[static_cast<std::size_t>(z * w + x)] = h;
          lo = std::min(lo, h);
          hi = std::max(hi, h);
        }
      // Bullet keeps the pointer and does not copy the heights. lo and hi set the vertical bounds
      // of this tile alone, and 1 makes y the up axis.
      auto shape = std::make_unique<btHeightfieldTerrainShape>(w, l, data.data(), lo, hi, 1, false);
      // Bullet spaces samples one unit apart, so the cell size goes into the horizontal scaling,
      // while heights are already in metres.
      shape->setLocalScaling(btVector3(s.cellSize * a.x, a.y, s.cellSize * a.z));
      // Bullet centres a grid on its bounding box; ours starts at the object's origin.
      const glm::vec3 centre((static_cast<float>(x0) + 0.5f * static_cast<float>(w - 1)) * s.cellSize,
                             0.5f * (lo + hi),
                             (static_cast<float>(z0) + 0.5f * static_cast<float>(l - 1)) * s.cellSize);
      // For a tile with x0 = 16, 17 samples and a cell size of 2, the centre above lies at x = (16
      // + 8) * 2 = 48 m before the object's scale.
      if (first) {
        out.shape = std::move(shape);
        out.offset = centre * a;
      } else {
        tile.shape = std::move(shape);
        tile.offset = centre * a;
        // Moving the tile hands over its vector's buffer without reallocating it, so the address
        // the shape holds stays valid.
        out.tiles.push_back(std::move(tile));
      }
    }
  }
  return {};
}

}  // namespace

// `out` must be freshly constructed, because the mesh and heightfield builders append to its
// vectors. The scale is checked first since a zero or non-finite factor would spoil every size and
// offset derived from it.
std::string BuildShape(const ShapeDescription& desc, const glm::vec3& scale, BuiltShape& out) {
  if (!Finite(scale) || scale.x == 0.0f || scale.y == 0.0f || scale.z == 0.0f)
    return "the object's scale must be finite and not zero, got " + Text(scale);
  if (!Finite(desc.center)) return "center must be finite, got " + Text(desc.center);
  switch (desc.kind) {
    case ShapeKind::Box:
      return BuildBox(desc, scale, out);
    case ShapeKind::Sphere:
      return BuildSphere(desc, scale, out);
    case ShapeKind::Capsule:
      return BuildCapsule(desc, scale, out);
    case ShapeKind::Mesh:
      return BuildMesh(desc, scale, out);
    case ShapeKind::Heightfield:
      return BuildHeightfield(desc, scale, out);
    // Wheels are simulated with rays and have nothing to build, so asking for one ends in the
    // error below.
    case ShapeKind::Wheel:
      break;
  }
  return "this collider has no collision shape";
}

}  // namespace platform::physics::detail
