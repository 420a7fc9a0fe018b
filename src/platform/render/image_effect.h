#pragma once

#include "platform/core/component.h"
#include "platform/render/render_texture.h"

namespace platform::render {

// A full-screen pass on the camera's picture. Image effects on the main camera's object run in
// component order after the 3D scene and before the UI; each reads the previous one's output.
class ImageEffect : public Component {
 public:
  // Fires once a frame while the effect is live, on the main thread, from the render stage (headless
  // too, with images that carry only their size). It must fill `destination` (usually with
  // Graphics::Blit), give back every temporary image it took, keep neither image past the call, and
  // must not destroy or deactivate the camera's object.
  virtual void OnRenderImage(RenderTexture& source, RenderTexture& destination) = 0;
};

}  // namespace platform::render
