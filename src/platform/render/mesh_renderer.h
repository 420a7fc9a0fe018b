#pragma once

#include <memory>

#include "platform/core/component.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/render_registry.h"

namespace platform::render {

// Draws a mesh with a material at its object's pose. Renderers that share both mesh and material are
// drawn together in one instanced draw call.
class MeshRenderer : public Component {
 public:
  std::shared_ptr<Mesh> mesh;
  std::shared_ptr<Material> material;
  float drawDistance = 0.0f;  // metres from the camera beyond which it is not drawn; 0: the far clip

  // This renderer's own material, to change at run time (tint, fade): one that other renderers share
  // is copied first, so they keep their look. nullptr without a material.
  Material* OwnMaterial() {
    if (material && (material->IsShared() || material.use_count() > 1)) material = material->Copy();
    return material.get();
  }

  ~MeshRenderer() override { RenderRegistry<MeshRenderer>::Remove(this); }

 protected:
  void OnEnable() override {
    RenderRegistry<MeshRenderer>::Add(this);
    if (mesh) mesh->Lod(0);  // made as the renderer comes alive, not in a frame of the level
  }
  void OnDisable() override { RenderRegistry<MeshRenderer>::Remove(this); }
};

}  // namespace platform::render
