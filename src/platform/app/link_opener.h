#pragma once

#include <functional>
#include <string>
#include <string_view>

// Opening a web address in the player's browser. Only absolute http and https addresses are
// accepted, and they go to the browser as one argument, never through a shell, so text from a
// content file cannot run a command.
namespace platform::app {

// True for an absolute http(s) address with a host and no blanks, control characters or quotes,
// at most kMaxUrlLength bytes long.
bool IsOpenableUrl(std::string_view url);
inline constexpr std::size_t kMaxUrlLength = 2048;

// Hands a checked address to the launcher. A refused address logs one error line and launches
// nothing. Returns whether the launcher took it; callers may ignore the result.
bool OpenUrl(std::string_view url);

// What starts the browser: called on the main thread with an address that passed IsOpenableUrl;
// returns false if it could not start one. It must not block. The default spawns "xdg-open" with
// the address as its only argument; tests put a recorder in. An empty function restores the
// default.
using LinkLauncher = std::function<bool(const std::string& url)>;
void SetLinkLauncher(LinkLauncher launcher);

}  // namespace platform::app
