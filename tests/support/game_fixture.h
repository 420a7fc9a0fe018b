/*
 * Builds a world with physics, UI and null-output audio for each test, then SetUp points the
 * platform at a per-test data directory and the source content and registers the game types. Tests
 * advance time through Frames or Seconds. A derived fixture that overrides SetUp has to call this
 * one too.
 */
#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/app/app_services.h"
#include "platform/audio/audio_system.h"
#include "platform/core/world.h"
#include "platform/data/resources.h"
#include "platform/data/scene_loader.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/ui_system.h"

#include "scenes/register_types.h"

// A world with the game's types, the real content and a fresh data directory per test.
class GameFixture : public ::testing::Test {
 protected:
  static inline int counter_ = 0;
  // The process id keeps parallel test runs apart, the counter keeps tests within one process
  // apart.
  std::filesystem::path dataDir =
      std::filesystem::temp_directory_path() /
      ("skylark-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter_));
  // Declared before physics, ui and audio, which are built from it and, in reverse order,
  // destroyed before it.
  platform::World world;
  std::unique_ptr<platform::physics::PhysicsWorld> physics = platform::physics::PhysicsWorld::Install(world);
  platform::ui::UiSystem ui{world};
  platform::audio::AudioSystem audio{
      world, platform::audio::AudioSystem::OpenBackend(platform::audio::AudioSystem::Output::Null)};

  void SetUp() override {
    std::filesystem::remove_all(dataDir);
    platform::app::SetDataDirectory(dataDir);
    platform::prefs::Reload();
    platform::SetContentDirectory(SKYLARK_SOURCE_DIR "/content");
    platform::resources::ReleaseAll();
    platform::InstallSceneSource(world);
    game::RegisterGameTypes();
  }
  void TearDown() override { std::filesystem::remove_all(dataDir); }

  void Frames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i)
      world.RunFrame(dt);
  }
  // Rounds to the nearest frame, since s / dt may land just under a whole number: 0.5 s at 1/60 is
  // 30 frames, never 29.
  void Seconds(float s, float dt = 1.0f / 60.0f) { Frames(static_cast<int>(s / dt + 0.5f), dt); }
};
