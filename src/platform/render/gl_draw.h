#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/render/material.h"
#include "platform/render/shader.h"

// Helpers shared by the renderer's passes (GL only; callers check gpu::Active()).
namespace platform::render::gl {

// Binds a pass's program and feeds its uniforms from the material and the global textures; samplers
// with no texture get white. Returns false (drawing nothing) for a pass the shader does not have.
// `shader`, when given, is drawn instead of the material's own (one of its variants).
bool UseMaterial(const Material& material, int pass, const Shader* shader = nullptr);
// Draws the full-screen triangle with whatever program is bound.
void DrawFullscreenTriangle();
// Frees the shared full-screen geometry (before the context ends).
void ReleaseShared();
// A byte offset into the bound buffer, as glVertexAttribPointer and glDrawElements take it.
inline const void* BufferOffset(std::size_t bytes) {
  return reinterpret_cast<const void*>(bytes);
}

}  // namespace platform::render::gl
