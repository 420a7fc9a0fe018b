#pragma once

#include <cstdint>
#include <memory>

#include "platform/render/texture.h"

namespace platform::render {

enum class RenderTextureFormat { Default, DefaultHDR };  // RGBA8, RGBA16F

// An image the renderer can draw into: a colour texture and, if asked, a depth texture. Headless it
// keeps only its size and format, so code that passes images around still runs.
class RenderTexture : public Texture {
 public:
  RenderTexture(int width, int height, int depthBits = 0,
                RenderTextureFormat format = RenderTextureFormat::Default);
  ~RenderTexture() override;

  // The window's own picture (framebuffer 0) as a destination; it cannot be read as a texture.
  static std::unique_ptr<RenderTexture> ForWindow(int width, int height);
  bool IsWindow() const { return window_; }

  int DepthBits() const { return depthBits_; }  // 0: no depth buffer
  RenderTextureFormat Format() const { return format_; }
  std::uint32_t Framebuffer() const { return framebuffer_; }  // 0 headless
  std::uint32_t DepthHandle() const { return depth_; }        // sampleable depth texture, or 0

  // A pooled image of this size and format, free for this frame. Every image taken must be given
  // back with ReleaseTemporary within the frame; its contents are undefined when taken.
  static RenderTexture* GetTemporary(int width, int height, int depthBits = 0,
                                     RenderTextureFormat format = RenderTextureFormat::Default);
  static void ReleaseTemporary(RenderTexture* texture);
  // Pooled images taken and not yet given back.
  static int TemporariesInUse();
  // Pooled images that exist (taken or free).
  static int TemporariesPooled();
  // Called once a frame by the renderer: frees pooled images unused for a few frames.
  static void EndFrame();
  // Frees the whole pool (at the end of a renderer).
  static void DestroyPool();

 private:
  struct WindowTag {};
  RenderTexture(WindowTag, int width, int height);
  void Create();

  int depthBits_ = 0;
  RenderTextureFormat format_ = RenderTextureFormat::Default;
  std::uint32_t framebuffer_ = 0;
  std::uint32_t depth_ = 0;
  bool window_ = false;
};

}  // namespace platform::render
