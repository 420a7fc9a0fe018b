#pragma once

#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/ui/draw_list.h"

namespace platform::ui {

// A picture the UI can draw, loaded from the content folder.
struct Sprite {
  TextureId texture = kWhiteTexture;
  glm::ivec2 size{0};   // pixels; 0 for the plain white fallback
  bool loaded = false;  // false: the fallback stands in
  // How far (texels, along both edges) each corner of the picture is cut off, top left, top right,
  // bottom right, bottom left, with nothing visible in the cut even once filtered. A simple image
  // is drawn as the octagon that is left, so round pictures shade no pixels where they are clear.
  glm::vec4 clearCorners{0.0f};
  bool trimmed = false;  // the corners are worth cutting off
};

// The sprite `name`, read once from <content>/textures/<name>.png (any format stb_image reads, up to
// 8192x8192). A missing or broken file logs one error line naming it and gives the white fallback,
// which draws the image as a plain rectangle of its colour. The result stays valid for the run.
// Main thread.
const Sprite& FindSprite(std::string_view name);

}  // namespace platform::ui
