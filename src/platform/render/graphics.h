#pragma once

#include <functional>
#include <string_view>

#include "platform/render/material.h"
#include "platform/render/render_texture.h"

namespace platform::render {

// Full-screen passes between images, as image effects use them.
class Graphics {
 public:
  // Pass number meaning "every pass of the material's shader, in order".
  static constexpr int kAllPasses = -1;

  // Draws `source` into all of `destination` through a pass of `material` (a plain copy when null).
  // The material's "_MainTex" is set to the source and "_MainTex_TexelSize" to (1/w, 1/h, w, h).
  // Headless, only the bookkeeping happens. Reading and writing one image is allowed: it goes
  // through a temporary copy.
  static void Blit(RenderTexture& source, RenderTexture& destination, Material* material = nullptr,
                   int pass = 0);

  // How DrawOver combines a pass's colour with the picture under it.
  enum class Blend { Alpha, Add };
  // Draws a pass of `material` reading `source` over all of `destination`, blended with what is
  // there (nothing is cleared), for effects that add to the picture rather than replace it.
  // Textures as for Blit; reported to the blit listener like a Blit. `keywords` picks a variant of
  // the shader (Shader::Variant), for features the pass may leave out.
  static void DrawOver(RenderTexture& source, RenderTexture& destination, Material& material, int pass,
                       Blend blend, std::string_view keywords = {});

  // A texture every pass and mesh shader may read by this uniform name (e.g. the camera depth), until
  // changed; nullptr removes it.
  static void SetGlobalTexture(std::string_view name, const Texture* texture);
  static const Texture* GlobalTexture(std::string_view name);

  // One full-screen pass as it happened, for tests and tools.
  struct BlitRecord {
    int sourceWidth, sourceHeight;
    int destinationWidth, destinationHeight;
    const Material* material;  // nullptr for a plain copy
    int pass;
  };
  // Called during Blit, on the main thread, before the pass is drawn; must not blit itself. An empty
  // function removes the listener.
  static void SetBlitListener(std::function<void(const BlitRecord&)> listener);
};

}  // namespace platform::render
