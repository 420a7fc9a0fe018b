#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace game {

// Triangles for closed polygons lying on the ground plane: each polygon is a loop of points in any
// winding; a polygon inside another is a hole in it, one inside a hole an island again. Only x and
// z decide the layout; y is kept per point. `vertices` gets every point once and `indices` three per
// triangle, counter-clockwise seen from above. Polygons of fewer than three points or no area are
// left out.
void TriangulateShapes(const std::vector<std::vector<glm::vec3>>& shapes, std::vector<glm::vec3>& vertices,
                       std::vector<std::uint32_t>& indices);

}  // namespace game
