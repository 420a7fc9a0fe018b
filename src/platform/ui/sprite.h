#pragma once

#include <string_view>

#include <glm/vec2.hpp>

#include "platform/ui/draw_list.h"

namespace platform::ui {

// A picture the UI can draw, loaded from the content folder.
struct Sprite {
  TextureId texture = kWhiteTexture;
  glm::ivec2 size{0};   // pixels; 0 for the plain white fallback
  bool loaded = false;  // false: the fallback stands in
};

// The sprite `name`, read once from <content>/textures/<name>.png (any format stb_image reads, up to
// 8192x8192). A missing or broken file logs one error line naming it and gives the white fallback,
// which draws the image as a plain rectangle of its colour. The result stays valid for the run.
// Main thread.
const Sprite& FindSprite(std::string_view name);

}  // namespace platform::ui
