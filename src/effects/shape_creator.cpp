/*
 * Triangulates the shapes into a new mesh, whose normals and bounds can be filled in only once the
 * vertices exist, then hands it to the renderer.
 */
#include "effects/shape_creator.h"

#include <memory>

#include "platform/render/mesh.h"

#include "effects/polygon_triangulation.h"

namespace game {

void ShapeCreator::UpdateMeshDisplay() {
  auto mesh = std::make_shared<platform::render::Mesh>();
  TriangulateShapes(shapes, mesh->vertices, mesh->indices);
  mesh->normals.assign(mesh->vertices.size(), glm::vec3(0.0f, 1.0f, 0.0f));
  mesh->RecalculateBounds();
  if (platform::render::MeshRenderer* r = meshFilter.Get()) r->mesh = std::move(mesh);
}

}  // namespace game
