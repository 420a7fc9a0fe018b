#pragma once

#include <memory>

#include "platform/render/image_effect.h"
#include "platform/render/material.h"

namespace game {

// A full-screen pass through a distortion material (heat haze).
class Distortion : public platform::render::ImageEffect {
 public:
  std::shared_ptr<platform::render::Material> mat;

  void OnRenderImage(platform::render::RenderTexture& source,
                     platform::render::RenderTexture& destination) override;

 private:
  bool warned_ = false;
};

}  // namespace game
