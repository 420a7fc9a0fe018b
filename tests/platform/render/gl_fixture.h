#pragma once

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/data/scene_loader.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"

// A world drawn by a real GL renderer into an offscreen window of the given size.
class GlFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // No display in tests: SDL's offscreen driver gives a real context through EGL.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("LP_NUM_THREADS", "2", 0);
  }

  explicit GlFixture(glm::ivec2 size = {160, 90}) : size_(size) {}

  void SetUp() override {
    platform::SetContentDirectory(SKYLARK_SOURCE_DIR "/content");
    std::string error;
    platform::render::WindowOptions options;
    options.width = size_.x;
    options.height = size_.y;
    options.vsync = false;
    window = platform::render::Window::Create(options, &error);
    ASSERT_TRUE(window) << error;
    renderer = std::make_unique<platform::render::Renderer>(world, *window);
  }
  void TearDown() override {
    renderer.reset();
    window.reset();
  }

  // Runs one frame and reads back its picture (which draws the current state once more).
  std::vector<std::uint8_t> Frame() {
    world.RunFrame(1.0f / 60.0f);
    return Pixels();
  }
  std::vector<std::uint8_t> Pixels() {
    std::vector<std::uint8_t> px;
    glm::ivec2 s;
    EXPECT_TRUE(renderer->ReadPixels(px, s));
    EXPECT_EQ(s, size_);
    return px;
  }
  glm::u8vec4 At(const std::vector<std::uint8_t>& px, int x, int y) const {
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(size_.x) + static_cast<std::size_t>(x)) * 4;
    return {px[i], px[i + 1], px[i + 2], px[i + 3]};
  }

  glm::ivec2 size_;
  platform::World world;
  std::unique_ptr<platform::render::Window> window;
  std::unique_ptr<platform::render::Renderer> renderer;
};
