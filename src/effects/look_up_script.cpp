/*
 * Draws the picture through a look-up material each frame, or copies it unchanged when none is
 * set.
 */
#include "effects/look_up_script.h"

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/render/graphics.h"

namespace game {

void LookUpScript::OnRenderImage(platform::render::RenderTexture& source,
                                 platform::render::RenderTexture& destination) {
  // The material is tested on every call, so one assigned later takes effect on the next picture;
  // warned_ keeps the error to one line.
  if (!lutMaterial) {
    if (!warned_)
      platform::log::Error("LookUpScript on " + Owner().Path() +
                           " has no lutMaterial; passing the picture through");
    warned_ = true;
    platform::render::Graphics::Blit(source, destination);
    return;
  }
  lutMaterial->SetFloat(LutProperty, lutAmount);
  platform::render::Graphics::Blit(source, destination, lutMaterial.get());
}

}  // namespace game
