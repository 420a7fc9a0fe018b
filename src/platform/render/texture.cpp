/*
 * Turns pixel data and content pictures into GL textures and shares the loaded ones by name. A
 * load decodes a picture to RGBA, wraps it in a PixelTexture, uploads it and caches it, with a
 * checker taking its place on failure. GL names are stored together with the context generation
 * they were made in, and uploads and destruction check that generation before touching a name.
 * Live textures are also listed by serial, without ownership.
 */
#include "platform/render/texture.h"

#include <filesystem>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>

#include "platform/core/log.h"
#include "platform/data/content_image.h"
#include "platform/data/scene_loader.h"
#include "platform/render/gpu.h"

namespace platform::render {
namespace {

// Incremented before use, so the first serial is 1 and 0 can mean no texture. Serials are not
// reused: one kept past its texture's death finds nothing, even if a new texture sits at the same
// address.
std::uint64_t gNextSerial = 0;
std::unordered_map<std::uint64_t, Texture*>& LiveTextures() {
  static std::unordered_map<std::uint64_t, Texture*> r;
  return r;
}
std::unordered_map<std::string, std::shared_ptr<Texture>>& Cache() {
  static std::unordered_map<std::string, std::shared_ptr<Texture>> c;
  return c;
}
std::shared_ptr<Texture>& WhiteSlot() {
  static std::shared_ptr<Texture> w;
  return w;
}

// Plain texture that owns its pixels' GPU copy.
class PixelTexture : public Texture {
 public:
  PixelTexture(std::string name, int w, int h, int channels, Wrap wrap, bool mipmaps) : Texture(w, h) {
    name_ = std::move(name);
    channels_ = channels;
    wrap_ = wrap;
    mipmaps_ = mipmaps;
  }
  // Without an active GL this returns early and leaves only the recorded size and settings. Null
  // pixels allocate storage with undefined contents.
  void Upload(const std::uint8_t* pixels) {
    if (!gpu::Active()) return;
    // A name from another context means nothing here, so a fresh one is generated; otherwise the
    // name is kept and its storage replaced.
    if (!handle_ || !gpu::Owns(generation_)) {
      GLuint t = 0;
      glGenTextures(1, &t);
      SetHandle(t);
    }
    glBindTexture(GL_TEXTURE_2D, handle_);
    // Rows are tightly packed. With GL's default alignment of 4, a one-channel row 5 pixels wide
    // would be read as 8 bytes and the picture would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLenum format = channels_ == 1 ? GL_RED : GL_RGBA;
#ifdef __EMSCRIPTEN__
    // WebGL 2 has no texture swizzle: a single-channel picture goes up as white with its value in
    // alpha. The buffer keeps its capacity, so a re-upload of the font atlas allocates nothing.
    static std::vector<std::uint8_t> expanded;
    if (channels_ == 1 && pixels) {
      const std::size_t count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
      expanded.assign(count * 4, 255);
      for (std::size_t i = 0; i < count; ++i)
        expanded[i * 4 + 3] = pixels[i];
      pixels = expanded.data();
    }
    (void)format;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
#else
    glTexImage2D(GL_TEXTURE_2D, 0, channels_ == 1 ? GL_R8 : GL_RGBA8, width_, height_, 0, format,
                 GL_UNSIGNED_BYTE, pixels);
#endif
    const GLint wrap = wrap_ == Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // GL's default minifying filter expects mipmaps, so a texture without them must set GL_LINEAR
    // or it is incomplete and samples as black.
    if (mipmaps_) {
      glGenerateMipmap(GL_TEXTURE_2D);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    } else {
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
#ifndef __EMSCRIPTEN__
    if (channels_ == 1) {
      // Single-channel pictures read as white with the value in alpha, like a font atlas should.
      const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
      glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    }
#endif
    glBindTexture(GL_TEXTURE_2D, 0);
  }
  void Resize(int w, int h) {
    width_ = w;
    height_ = h;
  }
  void MarkPlaceholder() {
    placeholder_ = true;
  }

 private:
  Wrap wrap_ = Wrap::Repeat;
  bool mipmaps_ = false;
};

std::shared_ptr<Texture> Checker(const std::string& name) {
  constexpr int kSize = 8;
  std::vector<std::uint8_t> px(kSize * kSize * 4);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      // Squares of 2 by 2 texels: in row 0, x = 3 gives 1, odd, so grey; x = 4 gives 2, even, so
      // magenta. Four squares a side keep the pattern unbroken when it repeats.
      const bool on = ((x / 2) + (y / 2)) % 2 == 0;
      std::uint8_t* p = &px[static_cast<std::size_t>((y * kSize + x) * 4)];
      p[0] = on ? 255 : 40;
      p[1] = on ? 0 : 40;
      p[2] = on ? 255 : 40;
      p[3] = 255;
    }
  auto t = std::make_shared<PixelTexture>(name, kSize, kSize, 4, Texture::Wrap::Repeat, false);
  t->Upload(px.data());
  t->MarkPlaceholder();
  return t;
}

}  // namespace

Texture::Texture(int width, int height) : width_(width), height_(height), serial_(++gNextSerial) {
  LiveTextures()[serial_] = this;
}

// A name of another generation is not deleted, as the same number may belong to a different
// texture in the current context.
Texture::~Texture() {
  LiveTextures().erase(serial_);
  if (handle_ && gpu::Owns(generation_)) {
    GLuint t = handle_;
    glDeleteTextures(1, &t);
  }
}

void Texture::SetHandle(std::uint32_t handle) {
  handle_ = handle;
  generation_ = gpu::Generation();
}

Texture* Texture::FindBySerial(std::uint64_t serial) {
  if (serial == 0) return nullptr;
  auto it = LiveTextures().find(serial);
  return it == LiveTextures().end() ? nullptr : it->second;
}

// Any channel count but 1 is taken as 4, so pixels must then hold width * height * 4 bytes.
std::shared_ptr<Texture> Texture::FromPixels(std::string name, int width, int height, int channels,
                                             const std::uint8_t* pixels, Wrap wrap, bool mipmaps) {
  auto t =
      std::make_shared<PixelTexture>(std::move(name), width, height, channels == 1 ? 1 : 4, wrap, mipmaps);
  t->Upload(pixels);
  return t;
}

// Channels, wrap and mipmaps stay as at creation, so new pixels need the same layout. Textures of
// another class are left unchanged.
void Texture::Update(int width, int height, const std::uint8_t* pixels) {
  auto* self = dynamic_cast<PixelTexture*>(this);
  if (!self) return;
  self->Resize(width, height);
  self->Upload(pixels);
}

std::shared_ptr<Texture> Texture::Load(std::string_view name) {
  std::string key(name);
  // A hit is returned without a generation check; names load anew only after ReleaseCache. The key
  // is the name as given, so "rock" and "rock.png" are separate entries.
  if (auto it = Cache().find(key); it != Cache().end()) return it->second;
  namespace images = content_images;
  std::string why;
  images::Picture picture;
  std::string shown = (ContentDirectory() / "textures" / key).string();
  if (auto path = images::TextureFile(key, &why)) {
    if (!path->has_extension()) *path += ".png";
    shown = path->string();
    images::Load(*path, images::Kind::Texture, images::Format::Rgba8, picture, &why);
  }
  std::shared_ptr<Texture> tex;
  if (picture.width > 0) {
    tex = FromPixels(key, picture.width, picture.height, 4, picture.rgba.data(), Wrap::Repeat, true);
  } else {
    log::Error("texture " + shown + ": " + why + "; using a checker");
    tex = Checker(key);
  }
  // The checker is cached too, so a bad picture is logged once and not read again on each request.
  Cache()[key] = tex;
  return tex;
}

Texture& Texture::White() {
  auto& w = WhiteSlot();
  // Kept outside the cache and remade for a new context, which can destroy the old object, so the
  // returned reference should not be held across a context change.
  if (!w || (gpu::Active() && !gpu::Owns(w->generation_))) {
    const std::uint8_t px[4] = {255, 255, 255, 255};
    w = FromPixels("white", 1, 1, 4, px, Wrap::Repeat, false);
  }
  return *w;
}

// Drops only these references: textures held elsewhere live on. GL names are freed only while
// their context is current.
void Texture::ReleaseCache() {
  Cache().clear();
  WhiteSlot().reset();
}

}  // namespace platform::render
