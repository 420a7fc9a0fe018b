#pragma once

#include <functional>
#include <optional>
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
// Why IsOpenableUrl refuses `url` ("the address holds a backquote at byte 20"), or empty.
std::string UrlFault(std::string_view url);

// What became of a link at once: handed to the browser launcher, refused (not an http(s) address), or
// no launcher could be started (on Linux: no xdg-open).
enum class LinkOutcome { Opened, Refused, NoBrowser };

// Hands a checked address to the launcher. A refused address, or a launcher that cannot start, logs
// one error line and the outcome says so, for the caller to tell the player. Main thread.
LinkOutcome OpenUrl(std::string_view url);

// An opener that started but then failed (xdg-open found no browser, or was killed): the address it
// was given. The default launcher's child is reaped as soon as it ends, so none lingers; its failure
// is logged (one error line) and handed out here once, on the main thread, when asked. nullopt: none.
std::optional<std::string> TakeLinkFailure();
// Blocks until every opener started so far has ended and been reaped (tests only).
void WaitForLinkOpeners();

// What starts the browser: called on the main thread with an address that passed IsOpenableUrl;
// returns false if it could not start one. It must not block. The default spawns "xdg-open" with
// the address as its only argument; tests put a recorder in. An empty function restores the
// default.
using LinkLauncher = std::function<bool(const std::string& url)>;
void SetLinkLauncher(LinkLauncher launcher);

}  // namespace platform::app
