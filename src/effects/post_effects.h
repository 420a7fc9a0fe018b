#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/render/image_effect.h"
#include "platform/render/material.h"

namespace game {

// Speed blur, lens dirt and glitch in one component: three passes, each from the source picture to
// the destination, in that order.
class PostEffects : public platform::render::ImageEffect {
 public:
  std::shared_ptr<platform::render::Material> blurMaterial;
  float blurAmount = 0.1f;
  std::int32_t sampleAmount = 4;
  std::string samplesProperty = "_Samples";
  std::string blurProperty = "_EffectAmount";
  float dirtAmount = 0.3f;
  std::shared_ptr<platform::render::Material> dirtMaterial;
  std::string dirtProperty = "_RadialAmount";
  float glitch = 0.3f;
  std::shared_ptr<platform::render::Material> glitchMat;
  std::string glitchProperty = "_GlitchEffect";

  void OnRenderImage(platform::render::RenderTexture& source,
                     platform::render::RenderTexture& destination) override;

 protected:
  // Without a dirt or glitch material the component switches itself off.
  void OnCreate() override;
};

}  // namespace game
