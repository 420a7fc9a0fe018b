#pragma once

#include <glm/glm.hpp>

#include "platform/render/mesh.h"

// Procedural meshes for aircraft, mission props and scenery. Sizes in metres; every mesh is centred
// on its origin unless said otherwise, with outward normals, uvs and white vertex colours.
namespace platform::render::meshes {

Mesh Box(const glm::vec3& size);
// Along the local Y axis, capped at both ends.
Mesh Cylinder(float radius, float height, int segments = 16);
// Base at -height/2, apex at +height/2 on the Y axis, with a base cap.
Mesh Cone(float radius, float height, int segments = 16);
Mesh Sphere(float radius, int rings = 12, int segments = 16);
// One wing: a tapered slab with a symmetric airfoil section, from the root at x = 0 to the tip at
// x = span; chords run along Z with the leading edge forward (+Z); the tip's leading edge is swept
// back by `sweep`; `thickness` is the section's thickness over its chord (0.12 for a 12% airfoil).
Mesh Wing(float span, float rootChord, float tipChord, float thickness = 0.12f, float sweep = 0.0f,
          int stations = 8);
// A ring in the XY plane, facing along Z, the way a ring to fly through stands.
Mesh TorusRing(float radius, float tubeRadius, int segments = 32, int tubeSegments = 8);
// A hot-air balloon: striped envelope of the given radius with its basket hanging below.
Mesh Balloon(float radius, int segments = 16);
// A flat grid in the XZ plane facing +Y, with cells x cells quads.
Mesh PlaneGrid(float sizeX, float sizeZ, int cellsX = 1, int cellsZ = 1);

// Turns every triangle whose face disagrees with its vertices' normals, for generated shapes.
void OrientToNormals(Mesh& mesh);

}  // namespace platform::render::meshes
