#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>

#include <glm/glm.hpp>

#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"
#include "platform/ui/draw_list.h"

namespace platform::render {

class RenderTexture;

// Draws UI draw lists over the finished picture (GL only), uploading the images they name.
class UiPass {
 public:
  UiPass();
  ~UiPass();
  UiPass(const UiPass&) = delete;
  UiPass& operator=(const UiPass&) = delete;

  void SetImageSource(Renderer::ImageSource source) { images_ = std::move(source); }
  void Draw(const ui::DrawList& list, RenderTexture& target);
  // Text in the top-left corner on a dark panel (the frame figures overlay).
  void DrawOverlay(std::string_view text, RenderTexture& target);

 private:
  const Texture& TextureFor(ui::TextureId id);

  struct Uploaded {
    std::shared_ptr<Texture> texture;
    std::uint32_t version = 0;
  };
  Renderer::ImageSource images_;
  std::unordered_map<ui::TextureId, Uploaded> uploaded_;
  Material material_{"ui"};
  std::uint32_t vao_ = 0, vbo_ = 0, ibo_ = 0, nearest_ = 0;
  ui::DrawList overlay_;
};

}  // namespace platform::render
