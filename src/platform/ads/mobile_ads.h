#pragma once

#include <functional>

namespace platform::ads {

// Process-wide switches of the ad SDK, forwarded to the installed ad service (none: they do nothing).
class MobileAds {
 public:
  // Starts the SDK; `done` runs once on the main thread when it is ready. Loads need not wait for it.
  static void Initialize(std::function<void()> done);
  // Asks the SDK to pause the app while a full-screen ad shows. Only some platforms honour it; the
  // desktop simulator keeps the game running under its overlay.
  static void SetPauseAppWhileFullScreen(bool pause);
};

}  // namespace platform::ads
