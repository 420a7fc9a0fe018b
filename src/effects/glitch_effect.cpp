#include "effects/glitch_effect.h"

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/render/graphics.h"

namespace game {

void GlitchEffect::OnCreate() {
  if (!glitchMat) {
    platform::log::Error("GlitchEffect on " + Owner().Path() + " has no glitchMat; disabled");
    SetEnabled(false);
    return;
  }
  glitchMat->SetMainTexture(glitchMat->MainTexture());
}

void GlitchEffect::OnRenderImage(platform::render::RenderTexture& source,
                                 platform::render::RenderTexture& destination) {
  glitchMat->SetFloat(dirtProperty, glitch);
  // The bands move with game time, so a paused game shows a still picture.
  glitchMat->SetFloat("_GlitchTime", static_cast<float>(platform::Time::GameTime()));
  platform::render::Graphics::Blit(source, destination, glitchMat.get());
}

}  // namespace game
