/*
 * Makes colour images, with depth if asked, that GL can draw into, and recycles temporary ones
 * through a pool shared by the whole program. GetTemporary hands out a free entry that matches
 * exactly in size, depth and format, or adds one; ReleaseTemporary marks it free again, and
 * EndFrame ages the free entries and drops stale ones. While the GPU is inactive no GL object is
 * made, yet the pool works the same on sizes and formats. The pool takes no lock, so its callers
 * must share one thread.
 */
#include "platform/render/render_texture.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <epoxy/gl.h>

#include "platform/core/log.h"
#include "platform/render/gpu.h"

namespace platform::render {
namespace {

struct PoolEntry {
  // Held by pointer, so the address GetTemporary returned stays valid when the vector grows or
  // other entries are erased.
  std::unique_ptr<RenderTexture> texture;
  bool inUse = false;
  int idleFrames = 0;
};
std::vector<PoolEntry>& Pool() {
  static std::vector<PoolEntry> pool;
  return pool;
}
constexpr int kIdleFramesBeforeFree = 8;

}  // namespace

RenderTexture::RenderTexture(int width, int height, int depthBits, RenderTextureFormat format)
    : Texture(std::max(1, width), std::max(1, height)), depthBits_(depthBits), format_(format) {
  name_ = "render texture";
  Create();
}

// Skips Create, so framebuffer_ stays 0, which GL takes as the window, and the destructor finds
// nothing to delete.
RenderTexture::RenderTexture(WindowTag, int width, int height)
    : Texture(std::max(1, width), std::max(1, height)), depthBits_(24), window_(true) {
  name_ = "window";
}

std::unique_ptr<RenderTexture> RenderTexture::ForWindow(int width, int height) {
  return std::unique_ptr<RenderTexture>(new RenderTexture(WindowTag{}, width, height));
}

RenderTexture::~RenderTexture() {
  if (gpu::Owns(generation_)) {
    if (framebuffer_) {
      GLuint f = framebuffer_;
      glDeleteFramebuffers(1, &f);
    }
    if (depth_) {
      GLuint d = depth_;
      glDeleteTextures(1, &d);
    }
  }
}

void RenderTexture::Create() {
  if (!gpu::Active()) return;
  GLuint color = 0, depth = 0, fbo = 0;
  glGenTextures(1, &color);
  glBindTexture(GL_TEXTURE_2D, color);
  const bool hdr = format_ == RenderTextureFormat::DefaultHDR;
  glTexImage2D(GL_TEXTURE_2D, 0, hdr ? GL_RGBA16F : GL_RGBA8, width_, height_, 0, GL_RGBA,
               hdr ? GL_HALF_FLOAT : GL_UNSIGNED_BYTE, nullptr);
  // Only level 0 exists, so GL's default mipmapped minifying filter would leave the texture
  // incomplete for sampling.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
  // depthBits_ only decides whether there is depth: 16 and 32 both give 24 bits.
  if (depthBits_ > 0) {
    glGenTextures(1, &depth);
    glBindTexture(GL_TEXTURE_2D, depth);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width_, height_, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
  }
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    log::Error("render texture " + std::to_string(width_) + "x" + std::to_string(height_) + " is incomplete");
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glBindTexture(GL_TEXTURE_2D, 0);
  SetHandle(color);
  framebuffer_ = fbo;
  depth_ = depth;
}

RenderTexture* RenderTexture::GetTemporary(int width, int height, int depthBits, RenderTextureFormat format) {
  // Clamped as in the constructor; otherwise a request for 0 would never match its pooled 1-pixel
  // image and would add another each time.
  width = std::max(1, width);
  height = std::max(1, height);
  for (auto& e : Pool()) {
    RenderTexture& t = *e.texture;
    if (!e.inUse && t.Width() == width && t.Height() == height && t.depthBits_ == depthBits &&
        t.format_ == format) {
      e.inUse = true;
      e.idleFrames = 0;
      return &t;
    }
  }
  Pool().push_back({std::make_unique<RenderTexture>(width, height, depthBits, format), true, 0});
  return Pool().back().texture.get();
}

void RenderTexture::ReleaseTemporary(RenderTexture* texture) {
  if (!texture) return;
  for (auto& e : Pool())
    if (e.texture.get() == texture) {
      e.inUse = false;
      return;
    }
}

int RenderTexture::TemporariesInUse() {
  return static_cast<int>(
      std::count_if(Pool().begin(), Pool().end(), [](const PoolEntry& e) { return e.inUse; }));
}

int RenderTexture::TemporariesPooled() {
  return static_cast<int>(Pool().size());
}

void RenderTexture::EndFrame() {
  auto& pool = Pool();
  for (auto& e : pool)
    if (!e.inUse) ++e.idleFrames;
  // Taking an image resets its count to 0, so a released one goes at its ninth EndFrame in a row
  // without use, when 9 > 8.
  std::erase_if(pool, [](const PoolEntry& e) { return !e.inUse && e.idleFrames > kIdleFramesBeforeFree; });
}

// Destroys taken images too, so no pointer from GetTemporary may be used afterwards.
void RenderTexture::DestroyPool() {
  Pool().clear();
}

}  // namespace platform::render
