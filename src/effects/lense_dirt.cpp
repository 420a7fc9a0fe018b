/*
 * Draws the picture through PostProcessMat each frame, with the current dirtAmount.
 */
#include "effects/lense_dirt.h"

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/render/graphics.h"

namespace game {

void LenseDirt::OnCreate() {
  // OnRenderImage uses the material without a test of its own and relies on this one, so
  // PostProcessMat must stay set while the effect is enabled.
  if (!PostProcessMat) {
    platform::log::Error("LenseDirt on " + Owner().Path() + " has no PostProcessMat; disabled");
    SetEnabled(false);
    return;
  }
  PostProcessMat->SetMainTexture(PostProcessMat->MainTexture());
}

void LenseDirt::OnRenderImage(platform::render::RenderTexture& source,
                              platform::render::RenderTexture& destination) {
  PostProcessMat->SetFloat(dirtProperty, dirtAmount);
  platform::render::Graphics::Blit(source, destination, PostProcessMat.get());
}

}  // namespace game
