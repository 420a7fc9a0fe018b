/*
 * Each frame, the bright parts of the picture are filtered into a half-size image, shrunk step by
 * step, then drawn back up the chain to half size. That result is added onto the picture, or drawn
 * by the debug pass instead. One material, made on first use, carries the settings through the
 * passes, and the temporary images live only within the call.
 */
#include "effects/bloom_effect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/render/graphics.h"
#include "platform/render/render_texture.h"

namespace game {

using platform::render::Graphics;
using platform::render::RenderTexture;

void BloomEffect::OnEnable() {
  if (auto* camera = Owner().GetComponent<platform::render::Camera>()) camera->depthTextureMode = depth;
}

// The small constant keeps the last term finite when the knee is zero. With t = 1 and soft = 0.5,
// k is 0.5 and the result is about (1, 0.5, 1, 0.5).
glm::vec4 BloomEffect::FilterVector(float t, float soft) {
  const float k = t * soft;
  return {t, t - k, 2.0f * k, 0.25f / (k + 0.00001f)};
}

// The straight branch also takes negative input, so pow never gets a negative base; 0.5 gives
// about 0.214.
float BloomEffect::GammaToLinear(float v) {
  return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
}

void BloomEffect::OnRenderImage(RenderTexture& source, RenderTexture& destination) {
  if (!bloom)
    bloom = std::make_shared<platform::render::Material>(bloomShader.empty() ? "bloom" : bloomShader);
  platform::render::Material& m = *bloom;
  m.SetVector(filerProperty, FilterVector(threshold, softThreshold));
  m.SetFloat(intensityProperty, GammaToLinear(intensity));
  m.SetFloat(chromaticProperty, chromatic);
  m.SetColor(colorProperty, colorTint);
  m.SetFloat(radiusProperty, radius);
  m.SetFloat(hardnessProperty, hardness);

  int w = source.Width() / 2, h = source.Height() / 2;
  const auto format = source.Format();
  // More iterations than image slots would write past the array; the chain stops at 16.
  const int count = std::min<int>(iterations, kMaxTextures);
  RenderTexture* current = textures[0] = RenderTexture::GetTemporary(w, h, 0, format);
  Graphics::Blit(source, *current, &m, BoxDownPrefilterPass);
  int i = 1;
  for (; i < count; ++i) {
    w /= 2;
    h /= 2;
    if (h < 2) break;
    current = textures[static_cast<std::size_t>(i)] = RenderTexture::GetTemporary(w, h, 0, format);
    Graphics::Blit(*textures[static_cast<std::size_t>(i - 1)], *current, &m, BoxDownPass);
  }
  // Here i is the number of images made and current is the last, so drawing up starts at i - 2;
  // four images give j = 2, 1, 0.
  for (int j = i - 2; j >= 0; --j) {
    RenderTexture* next = textures[static_cast<std::size_t>(j)];
    textures[static_cast<std::size_t>(j)] = nullptr;
    Graphics::Blit(*current, *next, &m, BoxUpPass);
    RenderTexture::ReleaseTemporary(current);
    current = next;
  }
  if (debug) {
    Graphics::Blit(*current, destination, &m, DebugBloomPass);
  } else {
    m.SetTexture("_LenseTex", lenseDirt ? lenseDirt.get() : nullptr);
    m.SetFloat("_LenseDirtAmount", lenseDirt ? 1.0f : 0.0f);
    // Added onto the picture where it lies: no full-size read of the source.
    if (&source != &destination) Graphics::Blit(source, destination);
    // Without lens dirt the full-size pass reads one texture less.
    Graphics::DrawOver(*current, destination, m, ApplyBloomPass, Graphics::Blend::Add,
                       lenseDirt ? "LENSE_DIRT" : "");
  }
  RenderTexture::ReleaseTemporary(current);
  // The deepest slot still points at an image already released, so the slots are cleared.
  textures.fill(nullptr);
}

}  // namespace game
