#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "platform/ui/draw_list.h"
#include "platform/ui/font.h"
#include "platform/ui/rich_text.h"

namespace platform::ui {

// Where text sits in its box: vertical then horizontal.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

struct TextSettings {
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;          // break lines at blanks (inside a word if it alone is too wide)
  float lineSpacing = 1.0f;  // multiple of the font's line height
};

// A glyph placed in the box, pixels from the box's top left, y down.
struct PlacedGlyph {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
  glm::vec2 uvMin{0.0f};  // top left of the bitmap in its atlas page
  glm::vec2 uvMax{0.0f};
  glm::vec4 color{1.0f};
  TextureId texture = kWhiteTexture;
  std::uint32_t charIndex = 0;  // index into the laid-out characters
};

struct TextLine {
  std::uint32_t first = 0;  // characters [first, end), the line break itself excluded
  std::uint32_t end = 0;
  float width = 0.0f;     // pixels, trailing blanks excluded
  float left = 0.0f;      // pixels from the box's left edge to the line's start
  float baseline = 0.0f;  // pixels from the box's top
};

// The result of laying text out; its vectors keep their storage between layouts.
struct TextLayout {
  std::vector<PlacedGlyph> glyphs;  // visible glyphs only (blanks have none)
  std::vector<TextLine> lines;      // at least one
  glm::vec2 extent{0.0f};           // widest line, height of all lines, pixels
  std::vector<float> advance;       // scratch: per character
  std::vector<float> kerning;       // scratch: per character, against the one before
};

// Lays `chars` out with the glyphs of `atlas` in a box of `box` pixels.
void LayoutText(std::span<const StyledChar> chars, FontAtlas& atlas, const TextSettings& settings,
                glm::vec2 box, TextLayout& out);
// Breaks lines and measures as if the font were `scale` times the atlas's size, placing no glyphs
// (to pick a size that fits). Fills out.lines and out.extent.
void MeasureText(std::span<const StyledChar> chars, FontAtlas& atlas, const TextSettings& settings,
                 glm::vec2 box, float scale, TextLayout& out);

}  // namespace platform::ui
