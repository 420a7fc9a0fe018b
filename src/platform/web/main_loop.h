#pragma once

#include <functional>

namespace platform::web {

// Hands the frame loop to the browser: `frame` runs once per animation frame until it returns false,
// then the loop stops. The page cannot block, so this never returns; what the caller holds on its
// stack stays alive for the frames.
[[noreturn]] void RunMainLoop(std::function<bool()> frame);

// Runs `job` on the main thread from the browser's event loop, after the current frame: the page has
// no threads, so work that runs on a worker on the desktop runs here instead.
void RunSoon(std::function<void()> job);

}  // namespace platform::web
