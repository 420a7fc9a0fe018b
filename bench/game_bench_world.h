#pragma once

#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/app/app_services.h"
#include "platform/audio/audio_system.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/data/resources.h"
#include "platform/data/scene_loader.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/ui_system.h"

#include "scenes/register_types.h"

// The process-wide state a game benchmark starts from, as a fresh launch would have it: default
// layers and time, an empty data directory with its preferences, the source tree's content and no
// resource loaded yet.
inline void StartFromFreshGameState(const std::filesystem::path& dataDir) {
  platform::physics::Layers::Reset();
  platform::Time::Reset();
  std::filesystem::remove_all(dataDir);
  platform::app::SetDataDirectory(dataDir);
  platform::prefs::Reload();
  platform::SetContentDirectory(SKYLARK_CONTENT_DIR);
  platform::resources::ReleaseAll();
}

// A headless world as the game benchmarks fly it: physics, UI and silent audio, the game's types
// for the scene loader, and the fresh state above. Given a data directory, it starts empty and is
// removed afterwards; without one, the data directory is left as it is.
struct GameBenchWorld {
  platform::World world;
  std::unique_ptr<platform::physics::PhysicsWorld> physicsWorld =
      platform::physics::PhysicsWorld::Install(world);
  platform::ui::UiSystem ui{world};
  platform::audio::AudioSystem audio{
      world, platform::audio::AudioSystem::OpenBackend(platform::audio::AudioSystem::Output::Null)};

  explicit GameBenchWorld(std::filesystem::path dataDir = {}) : dataDir_(std::move(dataDir)) {
    if (!dataDir_.empty()) {
      StartFromFreshGameState(dataDir_);
    } else {
      platform::physics::Layers::Reset();
      platform::Time::Reset();
      platform::SetContentDirectory(SKYLARK_CONTENT_DIR);
      platform::resources::ReleaseAll();
    }
    platform::InstallSceneSource(world);
    game::RegisterGameTypes();
  }
  ~GameBenchWorld() {
    std::error_code ec;
    if (!dataDir_.empty()) std::filesystem::remove_all(dataDir_, ec);
  }
  GameBenchWorld(const GameBenchWorld&) = delete;
  GameBenchWorld& operator=(const GameBenchWorld&) = delete;

 private:
  std::filesystem::path dataDir_;
};
