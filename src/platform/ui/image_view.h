#pragma once

#include <string>

#include "platform/ui/graphic.h"
#include "platform/ui/sprite.h"

namespace platform::ui {

enum class ImageType {
  Simple,  // the sprite stretched over the rectangle
  Sliced,  // nine-slice: corners keep their size, edges and centre stretch
  Filled,  // only fillAmount of the sprite, by fillMethod (gauges, progress bars, timers)
};

enum class FillMethod { Horizontal, Vertical, Radial };

// A picture widget (scene type "Image"): a sprite, or a plain rectangle when it has none, tinted by
// its colour.
class ImageView : public Graphic {
 public:
  std::string sprite;  // content/textures/<sprite>.png; empty: a plain rectangle of the colour
  ImageType imageType = ImageType::Simple;  // "type" names the component in scene data
  // Sliced: borders in sprite pixels, drawn one local unit per pixel: left, bottom, right, top.
  glm::vec4 sliceBorder{0.0f};
  FillMethod fillMethod = FillMethod::Horizontal;
  // Where filling starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
  // Radial: 0 bottom, 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  float fillAmount = 1.0f;      // 0..1
  bool fillClockwise = true;    // Radial
  bool preserveAspect = false;  // Simple and Filled: fit the sprite's shape inside the rectangle

  // The sprite now shown (the fallback when it cannot be loaded).
  const Sprite& CurrentSprite();

  void Populate(MeshBuilder& mesh, const LayoutFrame& frame) override;

 private:
  LayoutRect DrawRect(const LayoutRect& rect);
  void PopulateTrimmed(MeshBuilder& mesh, const LayoutRect& rect, const Sprite& s, glm::vec4 c);
  void PopulateSliced(MeshBuilder& mesh, const LayoutRect& rect, const Sprite& s, glm::vec4 c);
  void PopulateFilled(MeshBuilder& mesh, const LayoutRect& rect, const Sprite& s, glm::vec4 c);

  std::string resolvedName_;
  const Sprite* resolved_ = nullptr;
};

}  // namespace platform::ui
