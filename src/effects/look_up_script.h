#pragma once

#include <memory>
#include <string>

#include "platform/render/image_effect.h"
#include "platform/render/material.h"

namespace game {

// Colour grading through a look-up table, mixed in by lutAmount.
class LookUpScript : public platform::render::ImageEffect {
 public:
  std::shared_ptr<platform::render::Material> lutMaterial;
  float lutAmount = 1.0f;
  std::string LutProperty = "_Contribution";

  void OnRenderImage(platform::render::RenderTexture& source,
                     platform::render::RenderTexture& destination) override;

 private:
  bool warned_ = false;
};

}  // namespace game
