#pragma once

namespace platform::analytics {

// The console's `analytics token TEXT` and `analytics message SENDER [TEXT]`, which deliver push
// tokens and messages as the messaging SDK would.
void RegisterAnalyticsConsole();
void UnregisterAnalyticsConsole();

}  // namespace platform::analytics
