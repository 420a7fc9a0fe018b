/*
 * Checks generated meshes for consistent arrays, outward-facing triangles and the requested
 * dimensions. ExpectWellFormed looks at the arrays, while OutwardShare compares each triangle's
 * winding with a point inside the shape, supplied by the caller because a wing or ring has no
 * single centre that works. The last test applies both to a mesh joined from a part and its mirror
 * image.
 */
#include "platform/render/mesh_builders.h"

#include <algorithm>
#include <functional>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

using namespace platform::render;

namespace {

// A failed ASSERT leaves only this helper, and the calling test carries on. The index checks
// matter most, since OutwardShare uses the indices without a bounds check.
void ExpectWellFormed(const Mesh& m, const std::string& name) {
  ASSERT_FALSE(m.vertices.empty()) << name;
  EXPECT_EQ(m.normals.size(), m.vertices.size()) << name;
  EXPECT_EQ(m.uvs.size(), m.vertices.size()) << name;
  EXPECT_EQ(m.colors.size(), m.vertices.size()) << name;
  ASSERT_EQ(m.indices.size() % 3, 0u) << name;
  for (auto i : m.indices)
    ASSERT_LT(i, m.vertices.size()) << name;
  for (const auto& n : m.normals)
    ASSERT_NEAR(glm::length(n), 1.0f, 1e-3f) << name;
}

// Share of triangles whose front faces away from `inside` (for shapes that are convex around it).
float OutwardShare(const Mesh& m, const std::function<glm::vec3(glm::vec3)>& inside) {
  int out = 0, total = 0;
  for (std::size_t i = 0; i < m.indices.size(); i += 3) {
    const glm::vec3 a = m.vertices[m.indices[i]], b = m.vertices[m.indices[i + 1]],
                    c = m.vertices[m.indices[i + 2]];
    // The cross product points to the side from which a, b, c run counter-clockwise. For (1,0,0),
    // (0,1,0), (0,0,1) it is (1,1,1), which points away from the origin, so that triangle counts
    // as outward.
    const glm::vec3 face = glm::cross(b - a, c - a);
    // Triangles collapsed to a line or point have no direction, so they count neither for nor
    // against.
    if (glm::length(face) < 1e-9f) continue;
    const glm::vec3 centre = (a + b + c) / 3.0f;
    ++total;
    if (glm::dot(face, centre - inside(centre)) > 0) ++out;
  }
  // An empty result gives 0, so a mesh without usable triangles fails the callers' checks instead
  // of passing them.
  return total ? static_cast<float>(out) / static_cast<float>(total) : 0.0f;
}

TEST(MeshBuildersTest, ClosedShapesAreWellFormedAndFaceOutwards) {
  auto origin = [](glm::vec3) { return glm::vec3(0.0f); };
  struct Case {
    std::string name;
    Mesh mesh;
    std::function<glm::vec3(glm::vec3)> inside;
  } cases[] = {
      {"box", meshes::Box({2, 4, 6}), origin},
      {"cylinder", meshes::Cylinder(1.0f, 3.0f, 12), origin},
      {"cone", meshes::Cone(1.0f, 2.0f, 12), origin},
      {"sphere", meshes::Sphere(2.0f, 8, 12), origin},
      // A wing is convex about its chord line at each span station.
      {"wing", meshes::Wing(5.0f, 2.0f, 1.0f, 0.12f, 1.0f),
       [](glm::vec3 p) {
         // s runs from 0 at the root to 1 at the tip. The leading edge is at 1 - s and the chord
         // is 2 - s, so the point lies 40% of the chord behind the edge: at s = 0.5, 0.5 - 0.6 =
         // -0.1. Clamping x to 0.5..4.5 keeps the point inside for triangles at either end.
         const float s = std::clamp(p.x / 5.0f, 0.0f, 1.0f);
         return glm::vec3(std::clamp(p.x, 0.5f, 4.5f), 0.0f, 1.0f - 1.0f * s - 0.4f * (2.0f - s));
       }},
      // A ring is convex about the circle through its tube.
      {"torus", meshes::TorusRing(5.0f, 0.5f),
       [](glm::vec3 p) { return glm::normalize(glm::vec3(p.x, p.y, 0.0f)) * 5.0f; }},
  };
  for (const Case& c : cases) {
    ExpectWellFormed(c.mesh, c.name);
    EXPECT_GT(OutwardShare(c.mesh, c.inside), 0.99f) << c.name;
  }
  ExpectWellFormed(meshes::Balloon(4.0f), "balloon");
  // A flat grid has no inside to face away from; its direction is checked in the next test.
  ExpectWellFormed(meshes::PlaneGrid(10, 20, 4, 8), "plane");
}

TEST(MeshBuildersTest, SizesAndExtentsFollowTheParameters) {
  const Mesh box = meshes::Box({2, 4, 6});
  EXPECT_EQ(box.BoundsMin(), glm::vec3(-1, -2, -3));
  EXPECT_EQ(box.BoundsMax(), glm::vec3(1, 2, 3));
  const Mesh wing = meshes::Wing(5.0f, 2.0f, 1.0f, 0.1f, 1.5f);
  EXPECT_FLOAT_EQ(wing.BoundsMin().x, 0.0f);
  EXPECT_FLOAT_EQ(wing.BoundsMax().x, 5.0f);
  EXPECT_FLOAT_EQ(wing.BoundsMax().z, 1.0f);      // root leading edge
  EXPECT_NEAR(wing.BoundsMin().z, -1.5f, 1e-4f);  // tip trailing edge: swept back 1.5, chord 1
  EXPECT_NEAR(wing.BoundsMax().y, 0.1f, 0.01f);   // half of 10% of the 2 m root chord
  const Mesh grid = meshes::PlaneGrid(10, 20, 4, 8);
  // 4 x 8 cells share their corners, giving 5 x 9 = 45 vertices and 64 triangles.
  EXPECT_EQ(grid.vertices.size(), 5u * 9u);
  EXPECT_EQ(grid.TriangleCount(), 4 * 8 * 2);
  for (std::size_t i = 0; i < grid.indices.size(); i += 3) {
    const glm::vec3 a = grid.vertices[grid.indices[i]], b = grid.vertices[grid.indices[i + 1]];
    const glm::vec3 c = grid.vertices[grid.indices[i + 2]];
    ASSERT_GT(glm::cross(b - a, c - a).y, 0.0f) << "a ground grid faces up";
  }
}

TEST(MeshBuildersTest, AppendingAMirroredPartKeepsItFacingOutwards) {
  Mesh jet;
  const Mesh wing = meshes::Wing(4.0f, 2.0f, 1.0f);
  jet.Append(wing);
  // Scaling x by -1 reverses the winding, so Append has to swap the index order for the part to
  // keep facing outwards.
  jet.Append(wing, glm::scale(glm::mat4(1.0f), {-1, 1, 1}), {255, 0, 0, 255});
  ExpectWellFormed(jet, "jet");
  EXPECT_EQ(jet.TriangleCount(), 2 * wing.TriangleCount());
  EXPECT_FLOAT_EQ(jet.BoundsMin().x, -4.0f);
  // Both parts have the same number of indices, so the second half belongs to the mirrored wing.
  // Its indices refer to the joined vertex array, which is therefore copied whole.
  const std::size_t half = jet.indices.size() / 2;
  Mesh left;
  left.vertices = jet.vertices;
  left.indices.assign(jet.indices.begin() + static_cast<std::ptrdiff_t>(half), jet.indices.end());
  EXPECT_GT(OutwardShare(left,
                         [](glm::vec3 p) {
                           const float s = std::clamp(-p.x / 4.0f, 0.0f, 1.0f);
                           return glm::vec3(std::clamp(p.x, -3.5f, -0.5f), 0.0f, 1.0f - 0.4f * (2.0f - s));
                         }),
            0.99f);
  EXPECT_EQ(jet.colors.back(), glm::u8vec4(255, 0, 0, 255)) << "the tint reaches the part's vertices";
}

}  // namespace
