/*
 * Draws with a blur, a dirt and a glitch material, setting their amounts anew each frame. OnCreate
 * disables the component when the dirt or the glitch material is missing.
 */
#include "effects/post_effects.h"

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/render/graphics.h"

namespace game {

using platform::render::Graphics;

void PostEffects::OnCreate() {
  if (!dirtMaterial) {
    platform::log::Error("PostEffects on " + Owner().Path() + " has no dirtMaterial; disabled");
    SetEnabled(false);
  } else {
    dirtMaterial->SetMainTexture(dirtMaterial->MainTexture());
  }
  if (!glitchMat) {
    // A missing dirtMaterial has already disabled the component by now, so with both missing only
    // the first error is logged.
    if (Enabled()) platform::log::Error("PostEffects on " + Owner().Path() + " has no glitchMat; disabled");
    SetEnabled(false);
  } else {
    glitchMat->SetMainTexture(glitchMat->MainTexture());
  }
}

void PostEffects::OnRenderImage(platform::render::RenderTexture& source,
                                platform::render::RenderTexture& destination) {
  // The blur material is not checked at creation; a missing one leaves its pass a plain copy.
  if (blurMaterial) {
    blurMaterial->SetFloat(blurProperty, blurAmount);
    blurMaterial->SetInt(samplesProperty, sampleAmount);
  }
  Graphics::Blit(source, destination, blurMaterial.get());
  // From here on the materials are used without a test, so dirtMaterial and glitchMat must both
  // stay set while the component is enabled.
  dirtMaterial->SetFloat(dirtProperty, dirtAmount);
  Graphics::Blit(source, destination, dirtMaterial.get());
  glitchMat->SetFloat(glitchProperty, glitch);
  Graphics::Blit(source, destination, glitchMat.get());
}

}  // namespace game
