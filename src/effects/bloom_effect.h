#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/render/camera.h"
#include "platform/render/image_effect.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"

namespace game {

// Bloom: the bright parts of the picture, blurred through a chain of half-size images and added back,
// tinted and lit through lens dirt.
class BloomEffect : public platform::render::ImageEffect {
 public:
  static constexpr int BoxDownPrefilterPass = 0;
  static constexpr int BoxDownPass = 1;
  static constexpr int BoxUpPass = 2;
  static constexpr int ApplyBloomPass = 3;
  static constexpr int DebugBloomPass = 4;
  static constexpr int kMaxTextures = 16;

  std::shared_ptr<platform::render::Texture> lenseDirt;
  std::string bloomShader = "bloom";  // shader the bloom material is made from
  glm::vec4 colorTint{1.0f};
  float intensity = 1.0f;
  std::int32_t iterations = 4;
  float threshold = 1.0f;
  float softThreshold = 0.5f;
  float chromatic = 1.0f;
  float radius = 1.0f;
  float hardness = 1.0f;
  bool debug = false;
  std::string colorProperty = "_Color";
  std::string filerProperty = "_Filter";
  std::string intensityProperty = "_Intensity";
  std::string chromaticProperty = "_Chromatic";
  std::string radiusProperty = "_Radius";
  std::string hardnessProperty = "_Hardness";
  std::array<platform::render::RenderTexture*, kMaxTextures> textures{};
  std::shared_ptr<platform::render::Material> bloom;
  platform::render::DepthTextureMode depth = platform::render::DepthTextureMode::None;

  void OnRenderImage(platform::render::RenderTexture& source,
                     platform::render::RenderTexture& destination) override;
  // The glow is added onto the picture; only the debug view replaces it.
  bool DrawsOver() const override { return !debug; }

  // The filter vector for a threshold and soft knee: (t, t - k, 2k, 0.25 / (k + 0.00001)), k = t * soft.
  static glm::vec4 FilterVector(float threshold, float softThreshold);
  // sRGB gamma value to linear light.
  static float GammaToLinear(float value);

 protected:
  void OnEnable() override;
};

}  // namespace game
