#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "canvas.h"

namespace sprite_gen {

// One picture the game reads from content/textures: its sprite name (the path under textures/,
// without ".png"), its side in pixels and how it is drawn.
struct SpriteDef {
  std::string name;
  int size = 128;
  std::function<void(Canvas&)> draw;
};

// Every picture the generator makes, in a fixed order.
std::vector<SpriteDef> Sprites();

// Writes every picture as TEXTURES_DIR/<name>.png; false with a message when a file cannot be
// written. The output is the same on every run.
bool WriteAll(const std::filesystem::path& texturesDir, std::string* error);

}  // namespace sprite_gen
