#pragma once

#include <string>
#include <vector>

#include "platform/ui/graphic.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/text_layout.h"

namespace platform::ui {

// A text label: UTF-8 text drawn with a TrueType font in its layout rectangle, with optional rich-text
// colour tags (see ParseRichText). Glyphs are rasterised at the size they cover on screen.
class Text : public Graphic {
 public:
  std::string text;
  std::string font = Font::kDefaultName;  // <content>/fonts/<font>.ttf or the system DejaVu folder
  int fontSize = 24;                      // local units (pixels at canvas scale 1)
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;
  float lineSpacing = 1.0f;  // multiple of the font's line height
  bool richText = true;
  // The largest size from minSize to maxSize at which the text fits its rectangle, instead of fontSize.
  bool bestFit = false;
  int minSize = 10;
  int maxSize = 40;

  void Populate(MeshBuilder& mesh, const LayoutFrame& frame) override;

  // Lays the text out for a frame now, as drawing does; returns the layout in screen pixels from the
  // rectangle's top left (y down), or nullptr when no font can be had.
  const TextLayout* LayoutFor(const LayoutFrame& frame);
  // The characters of the latest layout with their colours.
  const std::vector<StyledChar>& Characters() const { return chars_; }
  // The font size of the latest layout, pixels on screen.
  int LaidOutPixelSize() const { return pixelSize_; }

 private:
  Font* ResolveFont();
  int PickBestFit(Font& font, glm::vec2 box, float pixelsPerUnit);

  std::string resolvedName_;
  Font* font_ = nullptr;
  int pixelSize_ = 0;
  std::vector<StyledChar> chars_;
  TextLayout layout_;
};

}  // namespace platform::ui
