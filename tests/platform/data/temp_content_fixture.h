#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/core/world.h"
#include "platform/data/resources.h"
#include "platform/data/scene_loader.h"

// A world reading scenes and templates from an empty content directory of its own, which a test
// fills with Write("scenes/Main.json", ...) or Write("resources/UI/Name.json", ...).
struct TempContentTest : ::testing::Test {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("skylark-content-" + std::to_string(::getpid()));
  platform::World world;

  void SetUp() override {
    std::filesystem::create_directories(dir / "scenes");
    std::filesystem::create_directories(dir / "resources" / "UI");
    platform::SetContentDirectory(dir);
    platform::InstallSceneSource(world);
    platform::resources::ReleaseAll();
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  void Write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
};
