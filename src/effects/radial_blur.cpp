#include "effects/radial_blur.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/render/graphics.h"
#include "platform/render/render_texture.h"

namespace game {

using platform::render::Graphics;

void RadialBlur::OnEnable() {
  if (auto* camera = Owner().GetComponent<platform::render::Camera>()) camera->depthTextureMode = depth;
}

void RadialBlur::OnRenderImage(platform::render::RenderTexture& source,
                               platform::render::RenderTexture& destination) {
  if (!blurMaterial) {
    // Without its material the picture passes through unchanged rather than going black.
    if (!warned_)
      platform::log::Error("RadialBlur on " + Owner().Path() +
                           " has no blurMaterial; passing the picture through");
    warned_ = true;
    Graphics::Blit(source, destination);
    return;
  }
  blurMaterial->SetFloat(grayProperty, grayAmount);
  blurMaterial->SetFloat(blurProperty, blurAmount);
  blurMaterial->SetInt(samplesProperty, sampleAmount);
  if (&source != &destination) {
    Graphics::Blit(source, destination, blurMaterial.get(), Graphics::kAllPasses);
    return;
  }
  // Drawn over the picture: the smear from a half-size copy (a quarter of the pixels to shade), faded
  // in from the centre, where it is shorter than a pixel and the sharp picture shows through.
  using platform::render::RenderTexture;
  const int w = std::max(1, source.Width() / 2), h = std::max(1, source.Height() / 2);
  RenderTexture* half = RenderTexture::GetTemporary(w, h, 0, source.Format());
  RenderTexture* smear = RenderTexture::GetTemporary(w, h, 0, source.Format());
  Graphics::Downsample(source, *half);
  Graphics::Blit(*half, *smear, blurMaterial.get(), Graphics::kAllPasses);
  if (!over_) over_ = std::make_shared<platform::render::Material>("radial_blur_over");
  over_->SetFloat("_EffectAmount", blurAmount);
  over_->SetInt("_Samples", sampleAmount);
  over_->SetVector("_TargetSize", glm::vec4(source.Width(), source.Height(), 0, 0));
  Graphics::DrawOver(*smear, destination, *over_, 0, Graphics::Blend::Alpha);
  RenderTexture::ReleaseTemporary(half);
  RenderTexture::ReleaseTemporary(smear);
}

}  // namespace game
