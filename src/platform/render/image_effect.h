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
  // True while the effect would hand its picture on unchanged: the renderer then skips it, and with
  // no other effect left draws the scene straight into the frame. Asked on the main thread, from the
  // render stage, before OnRenderImage; it must not change any state.
  virtual bool PassesThrough() const { return false; }
  // True while the effect only adds to the picture it is given (Graphics::DrawOver) and never reads
  // it as a texture. The renderer then hands it one image as both source and destination, and with
  // only such effects on the camera draws the scene straight into the frame: no full-size copy of the
  // picture and no full-size read of it. Asked like PassesThrough.
  virtual bool DrawsOver() const { return false; }
  // Fraction (0, 1] of the frame's width and height at which the effect takes the 3D scene when it
  // is the first to read it: an effect that smears the whole picture hides a smaller scene pass, which
  // the software rasteriser pays for by the pixel. Asked like PassesThrough.
  virtual float SceneScale() const { return 1.0f; }
};

}  // namespace platform::render
