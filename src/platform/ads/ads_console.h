#pragma once

namespace platform::ads {

class AdService;

// The console's `ads` command over `service` (see Console::Commands for its forms).
void RegisterAdsConsole(AdService& service);
void UnregisterAdsConsole();

}  // namespace platform::ads
