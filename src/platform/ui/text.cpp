/*
 * Turns a string into textured quads: the text is parsed into characters, laid out in pixels, then
 * converted to the rectangle's units. The characters and the layout are members that each call
 * overwrites, so the pointer from LayoutFor holds only the latest result.
 */
#include "platform/ui/text.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

Font* Text::ResolveFont() {
  if (!font_ || resolvedName_ != font) {
    resolvedName_ = font;
    font_ = Font::Find(font);
  }
  return font_;
}

// Binary search that relies on smaller text fitting wherever larger text does; 10 to 40 tries 25,
// then 33 or 17. Every trial scales the metrics of one atlas at the largest size. If nothing fits,
// the smallest size is returned.
int Text::PickBestFit(Font& f, glm::vec2 box, float pixelsPerUnit) {
  const int lo = std::max(1, minSize);
  const int hi = std::max(lo, maxSize);
  FontAtlas& ref = f.AtlasFor(static_cast<int>(std::lround(static_cast<float>(hi) * pixelsPerUnit)));
  const TextSettings settings{alignment, wrap, lineSpacing};
  int best = lo;
  int a = lo, b = hi;
  while (a <= b) {
    const int mid = (a + b) / 2;
    MeasureText(chars_, ref, settings, box, static_cast<float>(mid) / static_cast<float>(hi), layout_);
    if (layout_.extent.y <= box.y + 0.5f && layout_.extent.x <= box.x + 0.5f) {
      best = mid;
      a = mid + 1;
    } else {
      b = mid - 1;
    }
  }
  return best;
}

const TextLayout* Text::LayoutFor(const LayoutFrame& frame) {
  Font* f = ResolveFont();
  if (!f) return nullptr;
  const float ppu = frame.pixelsPerUnit > 0.0f ? frame.pixelsPerUnit : 1.0f;
  const glm::vec2 box = frame.rect.size * ppu;
  ParseRichText(text, richText, DrawColor(), chars_);
  const int size = bestFit ? PickBestFit(*f, box, ppu) : fontSize;
  pixelSize_ =
      std::clamp(static_cast<int>(std::lround(static_cast<float>(size) * ppu)), 1, Font::kMaxPixelSize);
  // Must follow PickBestFit, whose trials leave their measurements in layout_.
  LayoutText(chars_, f->AtlasFor(pixelSize_), TextSettings{alignment, wrap, lineSpacing}, box, layout_);
  return &layout_;
}

void Text::Populate(MeshBuilder& mesh, const LayoutFrame& frame) {
  if (text.empty() || (fontSize <= 0 && !bestFit)) return;
  const TextLayout* l = LayoutFor(frame);
  if (!l) return;
  const float ppu = frame.pixelsPerUnit > 0.0f ? frame.pixelsPerUnit : 1.0f;
  const float left = frame.rect.min.x;
  const float top = frame.rect.Max().y;
  for (const PlacedGlyph& g : l->glyphs) {
    LayoutRect r;
    // Layout y runs down from the top and the rectangle's y runs up, so the glyph's largest y
    // gives its bottom edge.
    r.min = {left + g.min.x / ppu, top - g.max.y / ppu};
    r.size = (g.max - g.min) / ppu;
    mesh.Rect(g.texture, true, r, g.uvMin, g.uvMax, g.color);
  }
}

}  // namespace platform::ui
