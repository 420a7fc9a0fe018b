#pragma once

#include <filesystem>

#include "platform/app/app_services.h"
#include "platform/core/time.h"
#include "platform/data/resources.h"
#include "platform/data/scene_loader.h"
#include "platform/physics/layers.h"
#include "platform/prefs/prefs.h"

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
