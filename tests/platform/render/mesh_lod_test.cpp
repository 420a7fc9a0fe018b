/*
 * Checks the coarse copies of meshes that are made by merging vertices within cells. Two tests
 * call ClusteredLod directly with a cell size taken from the mesh; the last goes through
 * Mesh::Lod, which keeps its copies and makes them again after a change. Level 1 is coarser than
 * level 0.
 */
#include "platform/render/mesh_lod.h"

#include <gtest/gtest.h>

#include "platform/render/mesh_builders.h"

using namespace platform::render;

namespace {

// A fine sphere drawn coarse: far fewer triangles, every corner still on the surface within a cell,
// and every normal still pointing out.
TEST(MeshLodTest, AFineSphereKeepsItsShapeAndLightWithFarFewerTriangles) {
  const Mesh sphere = meshes::Sphere(1.0f, 24, 48);
  const float cell = sphere.LodCellSize(1);
  const Mesh lod = ClusteredLod(sphere, cell);
  EXPECT_LT(lod.TriangleCount() * 3, sphere.TriangleCount())
      << lod.TriangleCount() << " of " << sphere.TriangleCount();
  // A lower bound, since a sphere collapsed to almost nothing would pass the check above.
  EXPECT_GT(lod.TriangleCount(), 20);
  ASSERT_EQ(lod.normals.size(), lod.vertices.size());
  for (std::size_t i = 0; i < lod.vertices.size(); ++i) {
    // On a unit sphere around the origin a vertex's length is its distance from the centre, and
    // its direction is the true normal. For unit normals, a dot product above 0.5 allows less than
    // 60 degrees of error.
    EXPECT_NEAR(glm::length(lod.vertices[i]), 1.0f, cell * 0.9f);
    EXPECT_GT(glm::dot(lod.normals[i], glm::normalize(lod.vertices[i])), 0.5f);
  }
  for (std::uint32_t index : lod.indices)
    EXPECT_LT(index, lod.vertices.size());
}

// The two sides of a part thinner than a cell, and parts painted apart, stay apart.
TEST(MeshLodTest, ThinPartsKeepBothSidesAndPaintedPartsKeepTheirColours) {
  Mesh m;
  m.Append(meshes::Sphere(1.0f, 16, 32), glm::mat4(1.0f), {255, 255, 255, 255});
  m.Append(meshes::Wing(4.0f, 2.0f, 1.0f, 0.05f, 0.5f, 12), glm::mat4(1.0f), {200, 30, 30, 255});
  const Mesh lod = ClusteredLod(m, m.LodCellSize(1));
  bool up = false, down = false;
  for (std::size_t i = 0; i < lod.vertices.size(); ++i) {
    const glm::u8vec4 c = lod.colors[i];
    EXPECT_TRUE(c == glm::u8vec4(255, 255, 255, 255) || c == glm::u8vec4(200, 30, 30, 255))
        << "a blend of two parts' paint at vertex " << i;
    // Green 30 picks out the wing, as the sphere is white. Merging its two sides would average
    // opposite normals, and neither flag would be set.
    if (c.g == 30) {
      up = up || lod.normals[i].y > 0.9f;
      down = down || lod.normals[i].y < -0.9f;
    }
  }
  EXPECT_TRUE(up && down) << "the wing is lit from above and below";
}

TEST(MeshLodTest, AMeshKeepsItsCoarseCopiesUntilItChangesAndNoneWhereTheySaveLittle) {
  Mesh box = meshes::Box({1, 1, 1});
  // Null means that there is no worthwhile copy, so callers have to check for it.
  EXPECT_EQ(box.Lod(0), nullptr) << "a box has nothing to merge";
  EXPECT_EQ(box.Lod(1), nullptr);
  Mesh sphere = meshes::Sphere(1.0f, 64, 128);  // finer than either level's cells
  const Mesh* mid = sphere.Lod(0);
  const Mesh* far = sphere.Lod(1);
  ASSERT_NE(mid, nullptr);
  ASSERT_NE(far, nullptr);
  EXPECT_LT(far->TriangleCount(), mid->TriangleCount());
  EXPECT_LT(mid->TriangleCount(), sphere.TriangleCount());
  EXPECT_EQ(sphere.Lod(0), mid);
  sphere.SetColor({10, 20, 30, 255});
  // The copy is fetched again because `mid` and `far` point to copies made before the colour
  // change.
  ASSERT_NE(sphere.Lod(1), nullptr);
  EXPECT_EQ(sphere.Lod(1)->colors.front(), glm::u8vec4(10, 20, 30, 255)) << "made again after the change";
}

}  // namespace
