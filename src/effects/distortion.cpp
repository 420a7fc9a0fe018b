/*
 * Draws the picture through one material each frame, or copies it unchanged when that material is
 * unset, logging an error at most once.
 */
#include "effects/distortion.h"

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/render/graphics.h"

namespace game {

void Distortion::OnRenderImage(platform::render::RenderTexture& source,
                               platform::render::RenderTexture& destination) {
  if (!mat && !warned_)
    platform::log::Error("Distortion on " + Owner().Path() + " has no mat; passing the picture through");
  warned_ = true;
  platform::render::Graphics::Blit(source, destination, mat.get());
}

}  // namespace game
