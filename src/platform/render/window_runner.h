#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/world.h"

union SDL_Event;

namespace platform::render {

class Renderer;
class Window;

// The windowed run loop. Each frame: pump the window's events and hand each to every handler, handle
// the window closing, F11 (fullscreen) and F3 (frame figures overlay), run the world's frame with the
// real frame time (it renders in its render stage), present, and, when vsync is off, wait out the
// rest of the frame to app::TargetFrameRate. Ends when the window closes or app::Quit is asked.
class WindowRunner {
 public:
  // Fires for every window event, on the main thread, before the frame that follows it runs, in the
  // order handlers were added. A handler must not add or remove handlers.
  using EventHandler = std::function<void(const SDL_Event&)>;

  WindowRunner(World& world, Window& window, Renderer& renderer);

  int AddEventHandler(EventHandler handler);
  void RemoveEventHandler(int id);

  // Fires once a frame, after the frame's events were handed out and before the frame runs, with the
  // time step it runs with (a recording keeps it). Main thread; it must not run frames.
  using FrameObserver = std::function<void(float frameSeconds)>;
  void SetFrameObserver(FrameObserver observer) { frameObserver_ = std::move(observer); }

  // Seconds every frame counts as, for deterministic runs; 0 (the default) uses the real time.
  void SetFixedFrameTime(float seconds) { fixedFrameTime_ = seconds; }

  // Runs frames until quit, or until `maxFrames` ran (0: no limit). Returns the frames run.
  std::uint64_t Run(std::uint64_t maxFrames = 0);
  // One frame; false once the run should end.
  bool RunOneFrame();
  bool QuitRequested() const { return quit_; }

 private:
  void PumpEvents();

  World& world_;
  Window& window_;
  Renderer& renderer_;
  struct Handler {
    int id;
    EventHandler fn;
  };
  std::vector<Handler> handlers_;
  FrameObserver frameObserver_;
  int nextId_ = 0;
  float fixedFrameTime_ = 0.0f;
  bool quit_ = false;
  std::uint64_t lastTicks_ = 0;
  std::uint64_t frames_ = 0;
};

}  // namespace platform::render
