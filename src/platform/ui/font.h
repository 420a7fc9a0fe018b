#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/ui/draw_list.h"

struct FT_FaceRec_;

namespace platform::ui {

// One glyph of a font at one pixel size; distances in pixels, y down from the baseline.
struct Glyph {
  float advance = 0.0f;     // how far the pen moves after the glyph
  glm::ivec2 bearing{0};    // from the pen position to the bitmap's top left (x right, y down)
  glm::ivec2 size{0};       // bitmap size; 0 for blanks
  glm::ivec2 atlasPos{0};   // bitmap's top left in its atlas page
  int page = 0;             // atlas page holding the bitmap
  std::uint32_t index = 0;  // the font's glyph index, for kerning
};

// The glyphs of one font at one pixel size, packed into fixed-size single-channel pictures (pages:
// ui::Image with channels = 1). A page gains glyphs as they are first asked for (the renderer
// re-uploads it when its version changes) but never changes size, so texture coordinates handed out
// stay right; a full page opens the next. Main thread.
class FontAtlas {
 public:
  FontAtlas(FT_FaceRec_* face, int pixelSize);
  ~FontAtlas();
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  // The glyph of a code point (the font's missing-glyph box when it has none), rasterised on first use.
  const Glyph& GetGlyph(char32_t codepoint);
  // Horizontal adjustment between two glyphs, pixels.
  float Kerning(const Glyph& left, const Glyph& right) const;

  int PixelSize() const { return pixelSize_; }
  float Ascender() const { return ascender_; }    // pixels above the baseline
  float Descender() const { return descender_; }  // pixels below the baseline (positive)
  float LineHeight() const { return lineHeight_; }
  int PageCount() const { return static_cast<int>(pages_.size()); }
  TextureId PageTexture(int page) const { return pages_[static_cast<std::size_t>(page)]->texture; }
  const Image& PagePicture(int page) const { return pages_[static_cast<std::size_t>(page)]->image; }
  int PageSide() const { return pageSide_; }  // pixels, width and height of every page

 private:
  struct Page {
    Image image;
    TextureId texture = kWhiteTexture;
    glm::ivec2 shelf{1, 1};  // next free spot on the current shelf
    int shelfHeight = 0;
  };
  bool Pack(glm::ivec2 size, int& page, glm::ivec2& at);
  bool AddPage();

  FT_FaceRec_* face_;
  int pixelSize_;
  float ascender_ = 0.0f;
  float descender_ = 0.0f;
  float lineHeight_ = 0.0f;
  bool hasKerning_ = false;
  bool full_ = false;
  int pageSide_ = 256;
  std::vector<std::unique_ptr<Page>> pages_;
  std::unordered_map<char32_t, Glyph> glyphs_;
};

// A TrueType font, found by name: <content>/fonts/<name>.ttf, else the system's DejaVu folder
// (/usr/share/fonts/truetype/dejavu/<name>.ttf, Debian package fonts-dejavu-core). Main thread.
class Font {
 public:
  static constexpr const char* kDefaultName = "DejaVuSans";  // also the fallback for a missing font
  static constexpr int kMaxPixelSize = 512;                  // larger sizes are drawn at this one

  // The font of that name. A missing or broken font logs one error line and gives the default font;
  // nullptr only when the default font is missing too (text is then not drawn).
  static Font* Find(std::string_view name);

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& Name() const { return name_; }
  // The atlas for a pixel size (clamped to 1..kMaxPixelSize).
  FontAtlas& AtlasFor(int pixelSize);

 private:
  Font(std::string name, FT_FaceRec_* face, std::unique_ptr<const std::string> file)
      : name_(std::move(name)), file_(std::move(file)), face_(face) {}
  static Font* Open(std::string_view name, std::string* error);

  std::string name_;
  std::unique_ptr<const std::string> file_;  // the font file's bytes, which the face reads from
  FT_FaceRec_* face_;
  std::map<int, std::unique_ptr<FontAtlas>> atlases_;
};

}  // namespace platform::ui
