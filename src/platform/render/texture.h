#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform::render {

// A picture on the GPU (or, headless, only its size). Textures are found again by their serial, so
// a material that names a texture which has since been freed binds white instead of freed memory.
class Texture {
 public:
  enum class Wrap { Repeat, Clamp };

  virtual ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int Width() const { return width_; }                // pixels
  int Height() const { return height_; }              // pixels
  std::uint32_t GlHandle() const { return handle_; }  // 0 headless
  std::uint64_t Serial() const { return serial_; }
  const std::string& Name() const { return name_; }
  bool IsPlaceholder() const { return placeholder_; }

  // The live texture with this serial, or nullptr.
  static Texture* FindBySerial(std::uint64_t serial);

  // A texture from RGBA8 (channels 4) or single-channel (channels 1) pixels, rows top first.
  static std::shared_ptr<Texture> FromPixels(std::string name, int width, int height, int channels,
                                             const std::uint8_t* pixels, Wrap wrap, bool mipmaps);
  // Replaces the pixels of a texture made by FromPixels (same channel count); sizes may change.
  void Update(int width, int height, const std::uint8_t* pixels);

  // Textures by file name below content/textures (".png" may be left off), loaded once and shared.
  // A missing or broken file logs one line and gives a magenta checker.
  static std::shared_ptr<Texture> Load(std::string_view name);
  // 1x1 white, the default of every texture slot.
  static Texture& White();
  // Frees the cached file textures and built-ins (the renderer calls it before its context ends).
  static void ReleaseCache();

 protected:
  Texture(int width, int height);
  void SetHandle(std::uint32_t handle);

  int width_ = 0;
  int height_ = 0;
  std::uint32_t handle_ = 0;
  std::uint32_t generation_ = 0;
  int channels_ = 4;
  bool placeholder_ = false;
  std::string name_;

 private:
  std::uint64_t serial_ = 0;
};

}  // namespace platform::render
