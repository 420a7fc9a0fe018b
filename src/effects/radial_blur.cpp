/*
 * Copies the blur, grey and sample values into the blur material on each render and draws the
 * source picture through all of its passes, so a changed field shows in the next picture. Enabling
 * the component also sets the depth mode of a camera on the same object, if there is one.
 */
#include "effects/radial_blur.h"

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/render/graphics.h"

namespace game {

using platform::render::Graphics;

void RadialBlur::OnEnable() {
  if (auto* camera = Owner().GetComponent<platform::render::Camera>()) camera->depthTextureMode = depth;
}

void RadialBlur::OnRenderImage(platform::render::RenderTexture& source,
                               platform::render::RenderTexture& destination) {
  if (!blurMaterial) {
    // Without its material the picture passes through unchanged rather than going black.
    if (!warned_)
      platform::log::Error("RadialBlur on " + Owner().Path() +
                           " has no blurMaterial; passing the picture through");
    // Never cleared again, so each component logs a missing material once and not on every
    // picture.
    warned_ = true;
    Graphics::Blit(source, destination);
    return;
  }
  blurMaterial->SetFloat(grayProperty, grayAmount);
  blurMaterial->SetFloat(blurProperty, blurAmount);
  blurMaterial->SetInt(samplesProperty, sampleAmount);
  Graphics::Blit(source, destination, blurMaterial.get(), Graphics::kAllPasses);
}

}  // namespace game
