/*
 * Opens scalable fonts through FreeType and renders their glyphs on demand into single-channel
 * texture pages. Font::Find keeps each opened Font until the program ends and remembers the answer
 * for each name, failures included. A Font holds one face and makes one FontAtlas per pixel size;
 * the atlases share that face, so each sets its own size again before loading a glyph. GetGlyph
 * renders a glyph on first request, packs it onto the newest page and raises the image's version
 * so that it is uploaded again.
 */
#include "platform/ui/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "platform/core/log.h"
#include "platform/data/scene_loader.h"
#include "platform/io/file_io.h"
#include "platform/ui/image_registry.h"

namespace platform::ui {
namespace {

constexpr const char* kSystemFontDir = "/usr/share/fonts/truetype/dejavu";
constexpr int kMaxPageSide = 2048;
constexpr int kMaxPages = 16;

// Started once, on first use. A failure is remembered as nullptr, so it is logged once and not
// tried again.
FT_Library Library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) {
      log::Error("ui: FreeType failed to start; text is not drawn");
      return static_cast<FT_Library>(nullptr);
    }
    return l;
  }();
  return lib;
}

struct StringHash {
  using is_transparent = void;
  // Together with is_transparent this lets the maps be searched by string_view without building a
  // string.
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// `open` owns the fonts. `byName` only points at them: several names may share one font, and a
// null entry marks a name for which nothing could be opened.
struct Fonts {
  std::unordered_map<std::string, std::unique_ptr<Font>, StringHash, std::equal_to<>> open;
  std::unordered_map<std::string, Font*, StringHash, std::equal_to<>> byName;  // fallbacks included
};
Fonts& Store() {
  static Fonts fonts;
  return fonts;
}

constexpr std::size_t kMaxFontBytes = std::size_t{64} << 20;

// The name becomes part of a path, so separators and ".." are refused to keep it inside the font
// folders; an embedded NUL would cut the path short.
bool SafeName(std::string_view name) {
  return !name.empty() && name.find('/') == std::string_view::npos &&
         name.find('\\') == std::string_view::npos && name.find("..") == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

int NextPow2(int v) {
  int p = 1;
  while (p < v)
    p <<= 1;
  return p;
}

}  // namespace

FontAtlas::FontAtlas(FT_FaceRec_* face, int pixelSize) : face_(face), pixelSize_(pixelSize) {
  FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixelSize_));
  // FreeType gives these metrics in 64ths of a pixel: 1216 is 19 pixels. Its descender is negative
  // below the baseline, so the sign is turned to store a positive depth.
  ascender_ = static_cast<float>(face_->size->metrics.ascender) / 64.0f;
  descender_ = -static_cast<float>(face_->size->metrics.descender) / 64.0f;
  lineHeight_ = static_cast<float>(face_->size->metrics.height) / 64.0f;
  hasKerning_ = FT_HAS_KERNING(face_);
  // Room for about 16 glyph heights a side, as a power of two: 20 px gives 320, so 512; 10 px
  // gives 160, raised to 256; 200 px would give 4096 and is held at 2048.
  pageSide_ = std::clamp(NextPow2(pixelSize_ * 16), 256, kMaxPageSide);
  glyphs_.reserve(128);
}

FontAtlas::~FontAtlas() {
  // The registry was given the address of each page's image, so the entries must go before the
  // pages are freed.
  for (const auto& p : pages_)
    UnregisterImage(p->texture);
}

bool FontAtlas::AddPage() {
  if (static_cast<int>(pages_.size()) >= kMaxPages) return false;
  // Held by pointer so that the image's address stays the same when pages_ grows.
  auto page = std::make_unique<Page>();
  page->image.width = pageSide_;
  page->image.height = pageSide_;
  page->image.channels = 1;
  page->image.pixels.assign(static_cast<std::size_t>(pageSide_) * static_cast<std::size_t>(pageSide_), 0);
  page->texture = RegisterImage(&page->image);
  pages_.push_back(std::move(page));
  return true;
}

bool FontAtlas::Pack(glm::ivec2 size, int& pageIndex, glm::ivec2& at) {
  constexpr int kPad = 1;
  // Too large for even an empty page with a pixel free on each side, so a new page would not help.
  if (size.x + 2 * kPad > pageSide_ || size.y + 2 * kPad > pageSide_) return false;
  if (pages_.empty() && !AddPage()) return false;
  Page* p = pages_.back().get();
  // Glyphs stand side by side on shelves. On a 256 page with the shelf at x 250, a glyph 10 wide
  // needs 261, so a new shelf starts below the tallest glyph of this one.
  if (p->shelf.x + size.x + kPad > pageSide_) {
    p->shelf = {kPad, p->shelf.y + p->shelfHeight + kPad};
    p->shelfHeight = 0;
  }
  // Only the newest page is filled; room left on earlier pages is not used again.
  if (p->shelf.y + size.y + kPad > pageSide_) {
    if (!AddPage()) return false;
    p = pages_.back().get();
  }
  pageIndex = static_cast<int>(pages_.size()) - 1;
  at = p->shelf;
  p->shelf.x += size.x + kPad;
  p->shelfHeight = std::max(p->shelfHeight, size.y);
  return true;
}

const Glyph& FontAtlas::GetGlyph(char32_t codepoint) {
  if (auto it = glyphs_.find(codepoint); it != glyphs_.end()) return it->second;
  Glyph g;
  if (codepoint < 0x20)
    return glyphs_.emplace(codepoint, g).first->second;  // control characters take no room
  FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixelSize_));
  // Index 0 means the font lacks the character; loading it gives the font's own missing-glyph
  // shape.
  g.index = FT_Get_Char_Index(face_, codepoint);
  if (FT_Load_Glyph(face_, g.index, FT_LOAD_RENDER) == 0) {
    const FT_GlyphSlot slot = face_->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    g.advance = static_cast<float>(slot->advance.x) / 64.0f;
    // bitmap_top counts upwards from the baseline while the screen's y runs down, hence the minus.
    g.bearing = {slot->bitmap_left, -slot->bitmap_top};
    const glm::ivec2 size(static_cast<int>(bm.width), static_cast<int>(bm.rows));
    // A space has an advance but no bitmap, so it takes no room on a page.
    if (size.x > 0 && size.y > 0 && bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
      glm::ivec2 at;
      if (Pack(size, g.page, at)) {
        g.size = size;
        g.atlasPos = at;
        Image& img = pages_[static_cast<std::size_t>(g.page)]->image;
        for (int row = 0; row < size.y; ++row)
          std::memcpy(&img.pixels[static_cast<std::size_t>(at.y + row) * static_cast<std::size_t>(img.width) +
                                  static_cast<std::size_t>(at.x)],
                      bm.buffer + static_cast<std::ptrdiff_t>(row) * bm.pitch,
                      static_cast<std::size_t>(size.x));
        ++img.version;
      } else if (!full_) {
        full_ = true;
        log::Error("ui: glyph atlas of " + std::string(face_->family_name ? face_->family_name : "a font") +
                   " at " + std::to_string(pixelSize_) + " px is full; further new glyphs are left blank");
      }
    }
  }
  // Stored even when loading or packing failed, so a bad glyph stays blank and is not tried again
  // on each use.
  return glyphs_.emplace(codepoint, g).first->second;
}

float FontAtlas::Kerning(const Glyph& left, const Glyph& right) const {
  if (!hasKerning_ || left.index == 0 || right.index == 0) return 0.0f;
  FT_Vector k{0, 0};
  if (FT_Get_Kerning(face_, left.index, right.index, FT_KERNING_UNSCALED, &k) != 0) return 0.0f;
  // Unscaled kerning is in font units, so it does not depend on which atlas last set the shared
  // face's size. At 16 px with 2048 units per em, -128 units become -1 pixel.
  return static_cast<float>(k.x) * static_cast<float>(pixelSize_) / static_cast<float>(face_->units_per_EM);
}

Font::~Font() {
  // The atlases hold the bare face pointer, so they go before the face does.
  atlases_.clear();
  FT_Done_Face(face_);
}

FontAtlas& Font::AtlasFor(int pixelSize) {
  // Sizes out of range share the atlas of the nearest allowed size.
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  auto it = atlases_.find(pixelSize);
  if (it == atlases_.end())
    it = atlases_.emplace(pixelSize, std::make_unique<FontAtlas>(face_, pixelSize)).first;
  return *it->second;
}

Font* Font::Open(std::string_view name, std::string* error) {
  if (!SafeName(name)) {
    *error = "a font name is a file name without folders";
    return nullptr;
  }
  FT_Library lib = Library();
  if (!lib) {
    *error = "FreeType is not available";
    return nullptr;
  }
  const std::string file = std::string(name) + ".ttf";
  const std::filesystem::path places[] = {ContentDirectory() / "fonts" / file,
                                          std::filesystem::path(kSystemFontDir) / file};
  // The content folder is tried first. A file that exists but cannot be used ends the search with
  // an error; it does not fall through to the system folder.
  for (const auto& path : places) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) continue;
    // Read through the checked reader (a FIFO or a device there is refused, not waited on); FreeType
    // then reads the face from memory the font keeps.
    std::string why;
    auto bytes = files::ReadWhole(path, kMaxFontBytes, &why);
    if (!bytes) {
      *error = why;
      return nullptr;
    }
    // On the heap, so the bytes keep their address when ownership passes to the Font; the face
    // goes on reading from them.
    auto kept = std::make_unique<const std::string>(std::move(*bytes));
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(lib, reinterpret_cast<const FT_Byte*>(kept->data()),
                           static_cast<FT_Long>(kept->size()), 0, &face) != 0 ||
        !face) {
      *error = path.string() + " is not a font FreeType can read";
      return nullptr;
    }
    if (!FT_IS_SCALABLE(face)) {
      FT_Done_Face(face);
      *error = path.string() + " is not a scalable font";
      return nullptr;
    }
    // GetGlyph looks characters up by Unicode code point.
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    return new Font(std::string(name), face, std::move(kept));
  }
  *error = "no " + places[0].string() + " nor " + places[1].string() + " (Debian package fonts-dejavu-core)";
  return nullptr;
}

Font* Font::Find(std::string_view name) {
  Fonts& s = Store();
  if (auto it = s.byName.find(name); it != s.byName.end()) return it->second;
  std::string err;
  std::unique_ptr<Font> font(Open(name, &err));
  Font* result = font.get();
  if (font) {
    s.open.emplace(std::string(name), std::move(font));
  } else if (name != kDefaultName) {
    // Goes one level deep at most, since the default name takes the other branch.
    result = Find(kDefaultName);
    log::Error("ui: font \"" + std::string(name) + "\": " + err + "; using " + kDefaultName +
               (result ? "" : ", which is missing too"));
  } else {
    log::Error("ui: font \"" + std::string(name) + "\": " + err + "; text is not drawn");
  }
  // The fallback, or null, is stored under the name asked for, so the error is logged once per
  // name.
  s.byName.emplace(std::string(name), result);
  return result;
}

}  // namespace platform::ui
