#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/render/camera.h"
#include "platform/render/image_effect.h"
#include "platform/render/material.h"

namespace game {

// Speed blur on the level camera; the flight controller sets blurAmount from the speed and the level
// session turns the picture grey with grayAmount.
class RadialBlur : public platform::render::ImageEffect {
 public:
  std::shared_ptr<platform::render::Material> blurMaterial;
  float blurAmount = 0.1f;
  float grayAmount = 0.1f;
  std::int32_t sampleAmount = 4;
  std::string samplesProperty = "_Samples";
  std::string blurProperty = "_EffectAmount";
  std::string grayProperty = "_EffectGrayAmount";
  platform::render::DepthTextureMode depth = platform::render::DepthTextureMode::None;

  void OnRenderImage(platform::render::RenderTexture& source,
                     platform::render::RenderTexture& destination) override;
  // No smear and no grey leave the picture as it was (without a material it still reports itself).
  bool PassesThrough() const override { return blurMaterial && blurAmount == 0 && grayAmount <= 0; }
  // While it smears, the smear hides a scene drawn at a smaller size; grey alone keeps every pixel.
  float SceneScale() const override { return blurMaterial && blurAmount > 0 ? kSmearedSceneScale : 1.0f; }
  static constexpr float kSmearedSceneScale = 0.75f;

 protected:
  void OnEnable() override;

 private:
  bool warned_ = false;
};

}  // namespace game
