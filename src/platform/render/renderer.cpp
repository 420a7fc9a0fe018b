/*
 * Turns the world into one picture per frame from a callback in the world's render stage.
 * RenderFrame picks the destination, the window or an offscreen image, and Draw fills it in order:
 * scene, image effects, UI, overlay. ReadPixels sends the same Draw into the offscreen image
 * without touching the frame figures, and Screenshot saves its result. Without a window the GL
 * steps are skipped, while the effects and the UI source still run. Intermediate images come from
 * the RenderTexture pool and go back to it before Draw returns.
 */
#include "platform/render/renderer.h"

#include <algorithm>

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include "platform/app/frame_stats.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/render/gl_draw.h"
#include "platform/render/gpu.h"
#include "platform/render/graphics.h"
#include "platform/render/image_effect.h"
#include "platform/render/render_texture.h"
#include "platform/render/scene_pass.h"
#include "platform/render/shader.h"
#include "platform/render/texture.h"
#include "platform/render/ui_pass.h"
#include "platform/render/window.h"

namespace platform::render {
namespace {
// The renderer constructed last. A destructor clears it only if it still points to that renderer,
// so a newer one stays current.
Renderer* gCurrent = nullptr;
}  // namespace

Renderer::Renderer(World& world, glm::ivec2 headlessSize) : world_(world), size_(headlessSize) {
  stage_ = world_.AddStage(FrameStage::Render, [this] { RenderFrame(); });
  effects_.reserve(16);
  gCurrent = this;
}

Renderer::Renderer(World& world, Window& window, Drawing drawing)
    : world_(world), window_(&window), drawing_(drawing) {
  gpu::SetActive(true);
  // Anything cached by an earlier context or a headless run is of no use to this one.
  Shader::ReleaseAll();
  Texture::ReleaseCache();
  RenderTexture::DestroyPool();
  Shader::LoadAll();
  scene_ = std::make_unique<ScenePass>();
  ui_ = std::make_unique<UiPass>();
  size_ = window.DrawableSize();
  stage_ = world_.AddStage(FrameStage::Render, [this] { RenderFrame(); });
  effects_.reserve(16);
  gCurrent = this;
}

Renderer::~Renderer() {
  // Removed first, since the callback captured this and must not run on a half-destroyed renderer.
  // The GL objects then go before SetActive(false), while the window's context still exists.
  world_.RemoveStage(stage_);
  if (gCurrent == this) gCurrent = nullptr;
  frame_.reset();
  screen_.reset();
  RenderTexture::DestroyPool();
  if (window_) {
    scene_.reset();
    ui_.reset();
    Shader::ReleaseAll();
    Texture::ReleaseCache();
    gl::ReleaseShared();
    gpu::SetActive(false);
  }
}

Renderer* Renderer::Current() {
  return gCurrent;
}

void Renderer::SetImageSource(ImageSource source) {
  if (ui_) ui_->SetImageSource(std::move(source));
}

void Renderer::RunEffects(RenderTexture& scene, RenderTexture& frame) {
  // The last effect that makes a new picture writes the frame; effects that draw over theirs work on
  // whichever image holds the picture at their turn.
  std::size_t lastNew = effects_.size();
  // With effects new, over, new, over, lastNew is 2: the first writes a temporary, the second
  // draws on it, the third writes frame, and the fourth draws on frame. If all draw over, lastNew
  // matches no index and they all work on scene.
  for (std::size_t i = 0; i < effects_.size(); ++i)
    if (!effects_[i]->DrawsOver()) lastNew = i;
  RenderTexture* source = &scene;
  for (std::size_t i = 0; i < effects_.size(); ++i) {
    if (effects_[i]->DrawsOver()) {
      effects_[i]->OnRenderImage(*source, *source);
      continue;
    }
    RenderTexture* destination =
        i == lastNew ? &frame : RenderTexture::GetTemporary(size_.x, size_.y, 0, scene.Format());
    effects_[i]->OnRenderImage(*source, *destination);
    // Only temporaries get here: scene belongs to Draw, and frame is never replaced as source
    // because no effect after lastNew makes a new picture.
    if (source != &scene) RenderTexture::ReleaseTemporary(source);
    source = destination;
  }
}

void Renderer::RenderFrame() {
  if (window_) size_ = window_->DrawableSize();
  // RenderTexture clamps its own size to 1, so a raw 0 would differ from it below and rebuild the
  // image every frame.
  size_ = glm::max(size_, glm::ivec2(1));
  if (drawing_ == Drawing::OnRequest) {
    // Nothing is drawn until a picture is asked for; the UI still lays out for this frame's size.
    uiList_.Clear();
    if (uiSource_) uiSource_(size_, uiList_);
    lastDrawCalls_ = 0;
    lastTriangles_ = 0;
    app::ReportRenderCounts(0, 0);
    return;
  }
  if (window_) {
    if (!screen_ || screen_->Width() != size_.x || screen_->Height() != size_.y)
      screen_ = RenderTexture::ForWindow(size_.x, size_.y);
    Draw(*screen_, true);
    return;
  }
  if (!frame_ || frame_->Width() != size_.x || frame_->Height() != size_.y)
    frame_ = std::make_unique<RenderTexture>(size_.x, size_.y, 24);
  Draw(*frame_, true);
}

void Renderer::Draw(RenderTexture& target, bool report) {
  gpu::ResetCounts();
  // Without a main camera effects_ stays empty, and the effects_.empty() tests below rely on that
  // to keep camera->depthTextureMode from being read through null.
  Camera* camera = Camera::Main();
  effects_.clear();
  if (camera)
    for (const auto& c : camera->Owner().Components())
      if (auto* e = dynamic_cast<ImageEffect*>(c.get()); e && e->IsActiveAndEnabled() && !e->PassesThrough())
        effects_.push_back(e);

  // Effects that only draw over the picture let the scene go straight into the frame, unless the
  // camera's depth must be read as a texture.
  bool straight = effects_.empty() || camera->depthTextureMode == DepthTextureMode::None;
  for (const ImageEffect* e : effects_)
    straight = straight && e->DrawsOver();
  RenderTexture* scene = &target;
  if (!straight) {
    // Only the first effect sets the scene's scale, and only if it makes a new picture. Adding 0.5
    // before truncation rounds: a 1366x768 frame at 0.25 gives 341.5 by 192, so 342x192.
    const float scale =
        effects_.front()->DrawsOver() ? 1.0f : std::clamp(effects_.front()->SceneScale(), 0.25f, 1.0f);
    const glm::ivec2 size = glm::max(glm::ivec2(glm::vec2(size_) * scale + 0.5f), glm::ivec2(1));
    scene = RenderTexture::GetTemporary(size.x, size.y, 24);
  }
  if (window_) {
    if (camera) {
      scene_->Draw(*camera, *scene);
    } else {
      glBindFramebuffer(GL_FRAMEBUFFER, scene->Framebuffer());
      glViewport(0, 0, size_.x, size_.y);
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
  }
  // The effects wait for the scene's last pixel before they can read it: start the driver on it now
  // and lay out the UI meanwhile.
  if (window_ && scene != &target) glFlush();
  uiList_.Clear();
  if (uiSource_) uiSource_(size_, uiList_);
  if (!effects_.empty()) {
    const bool depth = camera->depthTextureMode != DepthTextureMode::None;
    Graphics::SetGlobalTexture("_CameraDepthTexture", depth ? scene : nullptr);
    RunEffects(*scene, target);
    // Unset before scene goes back to the pool, where another caller may take it or EndFrame may
    // free it.
    Graphics::SetGlobalTexture("_CameraDepthTexture", nullptr);
    if (scene != &target) RenderTexture::ReleaseTemporary(scene);
  }

  if (window_) {
    ui_->Draw(uiList_, target);
    if (overlayVisible_) {
      overlayText_.clear();
      if (overlaySource_) overlaySource_(overlayText_);
      // These are the last reported frame's figures, as this frame's counts are not final until
      // the overlay itself is drawn.
      overlayText_ +=
          "draw calls " + std::to_string(lastDrawCalls_) + "  triangles " + std::to_string(lastTriangles_);
      ui_->DrawOverlay(overlayText_, target);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  // Pictures drawn for ReadPixels stop here: they leave the last frame's figures alone and do not
  // age the pool.
  if (!report) return;
  lastDrawCalls_ = gpu::DrawCalls();
  lastTriangles_ = gpu::Triangles();
  app::ReportRenderCounts(lastDrawCalls_, lastTriangles_);
  RenderTexture::EndFrame();
}

bool Renderer::ReadPixels(std::vector<std::uint8_t>& rgba, glm::ivec2& size) {
  if (!window_) return false;
  size_ = glm::max(window_->DrawableSize(), glm::ivec2(1));
  if (!frame_ || frame_->Width() != size_.x || frame_->Height() != size_.y)
    frame_ = std::make_unique<RenderTexture>(size_.x, size_.y, 24);
  Draw(*frame_, false);
  size = {frame_->Width(), frame_->Height()};
  const auto row = static_cast<std::size_t>(size.x) * 4;
  rgba.resize(row * static_cast<std::size_t>(size.y));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_->Framebuffer());
  // Rows must lie exactly width * 4 bytes apart, as the flip below and Screenshot's stride assume;
  // an alignment of 8 would pad a width of 3 from 12 to 16 bytes.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // The picture is opaque whatever blending left in its alpha.
  for (std::size_t i = 3; i < rgba.size(); i += 4)
    rgba[i] = 255;
  // GL's rows run bottom up; pictures on disk run top down.
  std::vector<std::uint8_t> tmp(row);
  // Swaps rows from both ends inwards: of 5 rows, 0 and 4 then 1 and 3 trade places, and row 2
  // stays.
  for (int y = 0; y < size.y / 2; ++y) {
    std::uint8_t* a = rgba.data() + static_cast<std::size_t>(y) * row;
    std::uint8_t* b = rgba.data() + static_cast<std::size_t>(size.y - 1 - y) * row;
    std::copy(a, a + row, tmp.data());
    std::copy(b, b + row, a);
    std::copy(tmp.data(), tmp.data() + row, b);
  }
  return true;
}

std::string Renderer::Screenshot(const std::filesystem::path& path) {
  if (!window_) return "no picture to save: this run has no renderer window";
  std::vector<std::uint8_t> rgba;
  glm::ivec2 size;
  ReadPixels(rgba, size);
  std::error_code ec;
  // An error here is not reported by itself; if the folder is still missing, the write below fails
  // and its message is returned.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  if (!stbi_write_png(path.string().c_str(), size.x, size.y, 4, rgba.data(), size.x * 4))
    return "cannot write " + path.string();
  return {};
}

}  // namespace platform::render
