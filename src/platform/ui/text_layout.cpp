/*
 * Turns styled characters into line breaks, aligned line positions and textured glyph quads, all
 * in pixels. Both entry points run the same passes over one TextLayout: per-character advances and
 * kerning at the atlas's own size, then line ranges and widths, then alignment and baselines. The
 * order is fixed, because each pass reads what the one before it stored. LayoutText goes on to
 * place glyphs at scale 1, while MeasureText stops early so that other scales can be tried against
 * one atlas.
 */
#include "platform/ui/text_layout.h"

#include <cmath>

namespace platform::ui {
namespace {

// TextAnchor lists its values row by row, three to a row, so the quotient is the row and the
// remainder the column: LowerCenter is 7, giving row 2 and column 1. Reordering the enum breaks
// both.
int Row(TextAnchor a) {
  return static_cast<int>(a) / 3;
}  // 0 upper, 1 middle, 2 lower
int Column(TextAnchor a) {
  return static_cast<int>(a) % 3;
}  // 0 left, 1 centre, 2 right

// Stores one entry per character, line breaks included, so that both vectors can be indexed like
// `chars`. A line break also resets the kerning pair.
void Measure(std::span<const StyledChar> chars, FontAtlas& atlas, TextLayout& out) {
  out.advance.clear();
  out.kerning.clear();
  const Glyph* prev = nullptr;
  for (const StyledChar& c : chars) {
    if (c.codepoint == '\n') {
      out.advance.push_back(0.0f);
      out.kerning.push_back(0.0f);
      prev = nullptr;
      continue;
    }
    const Glyph& g = atlas.GetGlyph(c.codepoint);
    out.advance.push_back(g.advance);
    out.kerning.push_back(prev ? atlas.Kerning(*prev, g) : 0.0f);
    prev = &g;
  }
}

// Splits into lines no wider than box.x (when wrapping), with advances times `scale`.
void BreakLines(std::span<const StyledChar> chars, const TextSettings& s, float maxWidth, float scale,
                TextLayout& out) {
  out.lines.clear();
  const auto n = static_cast<std::uint32_t>(chars.size());
  // The small slack keeps float rounding from breaking a line that fills the box exactly.
  const float limit = maxWidth + 0.01f;
  std::uint32_t start = 0;
  std::uint32_t lastBlank = 0;
  bool haveBlank = false;
  float x = 0.0f;
  // Leaves out the kerning of the first character, which refers to a character on the previous
  // line.
  auto width = [&](std::uint32_t first, std::uint32_t end) {
    while (end > first && chars[end - 1].codepoint == ' ')
      --end;
    float w = 0.0f;
    for (std::uint32_t k = first; k < end; ++k)
      w += (k > first ? out.kerning[k] : 0.0f) + out.advance[k];
    return w * scale;
  };
  auto push = [&](std::uint32_t first, std::uint32_t end) {
    out.lines.push_back({first, end, width(first, end)});
  };
  for (std::uint32_t i = 0; i < n; ++i) {
    const char32_t cp = chars[i].codepoint;
    if (cp == '\n') {
      push(start, i);
      start = i + 1;
      x = 0.0f;
      haveBlank = false;
      continue;
    }
    const float adv = ((i > start ? out.kerning[i] : 0.0f) + out.advance[i]) * scale;
    // With 10-pixel characters and a 50-pixel box, "ab cdef" overflows at 'e': the line [0, 2) is
    // pushed, the next starts at 'c', and x restarts at 20 for "cd". A blank never causes a break,
    // and `i > start` keeps at least one character on a line however narrow the box is.
    if (s.wrap && i > start && cp != ' ' && x + adv > limit) {
      if (haveBlank) {
        push(start, lastBlank);
        start = lastBlank + 1;
        x = 0.0f;
        for (std::uint32_t k = start; k < i; ++k)
          x += ((k > start ? out.kerning[k] : 0.0f) + out.advance[k]) * scale;
      } else {
        push(start, i);
        start = i;
        x = 0.0f;
      }
      haveBlank = false;
    }
    if (cp == ' ') {
      lastBlank = i;
      haveBlank = true;
    }
    x += (i > start ? out.kerning[i] : 0.0f) * scale + out.advance[i] * scale;
  }
  // Runs even when nothing is left, so empty text still yields one line, and Arrange can subtract
  // 1 from the line count.
  push(start, n);
}

// Line positions and the extent, for a font `scale` times the atlas's.
void Arrange(const FontAtlas& atlas, const TextSettings& s, glm::vec2 box, float scale, TextLayout& out) {
  const float ascender = atlas.Ascender() * scale;
  const float descender = atlas.Descender() * scale;
  const float lineHeight = atlas.LineHeight() * scale * s.lineSpacing;
  // Only the first line counts in full. Ascender 12, descender 4 and line height 20 give 56 for
  // three lines.
  const float height = ascender + descender + lineHeight * static_cast<float>(out.lines.size() - 1);
  float top = 0.0f;
  // Text taller than its box gets a negative top: a height of 56 in a box of 40 starts at -8 when
  // centred and at -16 when lower.
  if (Row(s.alignment) == 1) top = (box.y - height) * 0.5f;
  if (Row(s.alignment) == 2) top = box.y - height;
  top = std::round(top);
  float widest = 0.0f;
  for (std::size_t i = 0; i < out.lines.size(); ++i) {
    TextLine& line = out.lines[i];
    float left = 0.0f;
    if (Column(s.alignment) == 1) left = (box.x - line.width) * 0.5f;
    if (Column(s.alignment) == 2) left = box.x - line.width;
    line.left = std::round(left);
    line.baseline = std::round(top + ascender + lineHeight * static_cast<float>(i));
    widest = std::max(widest, line.width);
  }
  out.extent = {widest, height};
}

}  // namespace

void MeasureText(std::span<const StyledChar> chars, FontAtlas& atlas, const TextSettings& settings,
                 glm::vec2 box, float scale, TextLayout& out) {
  Measure(chars, atlas, out);
  BreakLines(chars, settings, box.x, scale, out);
  Arrange(atlas, settings, box, scale, out);
}

void LayoutText(std::span<const StyledChar> chars, FontAtlas& atlas, const TextSettings& settings,
                glm::vec2 box, TextLayout& out) {
  out.glyphs.clear();
  MeasureText(chars, atlas, settings, box, 1.0f, out);
  const float page = static_cast<float>(atlas.PageSide());
  for (const TextLine& line : out.lines) {
    float pen = line.left;
    for (std::uint32_t k = line.first; k < line.end; ++k) {
      if (k > line.first) pen += out.kerning[k];
      const Glyph& g = atlas.GetGlyph(chars[k].codepoint);
      // A glyph without a bitmap places no quad but still moves the pen.
      if (g.size.x > 0) {
        PlacedGlyph pg;
        // Only the placed copy is rounded; the pen keeps its fraction so errors don't add up.
        // Advances of 7.4 put glyphs at 0, 7 and 15.
        pg.min = glm::vec2(std::round(pen) + static_cast<float>(g.bearing.x),
                           line.baseline + static_cast<float>(g.bearing.y));
        pg.max = pg.min + glm::vec2(g.size);
        pg.uvMin = glm::vec2(g.atlasPos) / page;
        pg.uvMax = glm::vec2(g.atlasPos + g.size) / page;
        pg.color = chars[k].color;
        pg.texture = atlas.PageTexture(g.page);
        pg.charIndex = k;
        out.glyphs.push_back(pg);
      }
      pen += out.advance[k];
    }
  }
}

}  // namespace platform::ui
