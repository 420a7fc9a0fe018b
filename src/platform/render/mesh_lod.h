#pragma once

#include "platform/render/mesh.h"

namespace platform::render {

// A coarser copy of `mesh` for drawing it small. Vertices in the same cell of a grid `cellSize`
// metres wide that face the same way (their normal's main axis and its sign) merge into one, with
// the mean of their attributes, when they share a colour; triangles left with fewer than three corners go.
// Facing keeps the two sides of a thin part apart, so a wing stays a wing and is lit from the right side.
Mesh ClusteredLod(const Mesh& mesh, float cellSize);

}  // namespace platform::render
