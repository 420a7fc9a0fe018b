#pragma once

#include <memory>
#include <string>

#include "platform/render/image_effect.h"
#include "platform/render/material.h"

namespace game {

// Glitch: bands of the picture slip and its colours part, by glitch.
class GlitchEffect : public platform::render::ImageEffect {
 public:
  std::shared_ptr<platform::render::Material> glitchMat;
  float glitch = 0.3f;
  std::string dirtProperty = "_GlitchEffect";

  void OnRenderImage(platform::render::RenderTexture& source,
                     platform::render::RenderTexture& destination) override;

 protected:
  // Without its material the effect switches itself off.
  void OnCreate() override;
};

}  // namespace game
