#pragma once

#include <memory>
#include <string>

#include "platform/render/image_effect.h"
#include "platform/render/material.h"

namespace game {

// Lens dirt: the picture darkens and smudges towards its edges, by dirtAmount.
class LenseDirt : public platform::render::ImageEffect {
 public:
  std::shared_ptr<platform::render::Material> PostProcessMat;
  float dirtAmount = 0.3f;
  std::string dirtProperty = "_RadialAmount";

  void OnRenderImage(platform::render::RenderTexture& source,
                     platform::render::RenderTexture& destination) override;

 protected:
  // Without its material the effect switches itself off.
  void OnCreate() override;
};

}  // namespace game
