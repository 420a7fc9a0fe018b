/*
 * Drives the game frame by frame: Run repeats RunOneFrame, which measures the time since the last
 * frame, pumps events, runs the world, presents and sleeps off spare time. Events come before the
 * world so that a frame acts on its own input. A quit from SDL or the app latches in quit_ and
 * ends the loop.
 */
#include "platform/render/window_runner.h"

#include <algorithm>

#include <SDL.h>

#include "platform/app/app_services.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/ui/screen.h"

namespace platform::render {

WindowRunner::WindowRunner(World& world, Window& window, Renderer& renderer)
    : world_(world), window_(window), renderer_(renderer) {}

int WindowRunner::AddEventHandler(EventHandler handler) {
  // Ids count up from 1 and are not reused, so removing a stale one does nothing.
  handlers_.push_back({++nextId_, std::move(handler)});
  return nextId_;
}

void WindowRunner::RemoveEventHandler(int id) {
  std::erase_if(handlers_, [id](const Handler& h) { return h.id == id; });
}

void WindowRunner::PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) quit_ = true;
    if (e.type == SDL_KEYDOWN && !e.key.repeat) {
      if (e.key.keysym.sym == SDLK_F11) window_.ToggleFullscreen();
      if (e.key.keysym.sym == SDLK_F3) renderer_.SetOverlayVisible(!renderer_.OverlayVisible());
    }
    for (const Handler& h : handlers_)
      h.fn(e);
  }
  // The frame lays out and hit-tests at the size the window has now: a fullscreen toggle or a
  // resize takes effect here, before this frame's input, not at its drawing.
  ui::SetScreenSize(glm::vec2(glm::max(window_.DrawableSize(), glm::ivec2(1))));
}

bool WindowRunner::RunOneFrame() {
  const std::uint64_t freq = SDL_GetPerformanceFrequency();
  const std::uint64_t start = SDL_GetPerformanceCounter();
  // The first frame has no predecessor and counts as 1/60 s.
  if (lastTicks_ == 0) lastTicks_ = start - freq / 60;
  const float real = static_cast<float>(static_cast<double>(start - lastTicks_) / static_cast<double>(freq));
  lastTicks_ = start;

  PumpEvents();
  // Quitting here skips the world, and the frame is not counted.
  if (quit_ || app::QuitRequested()) {
    quit_ = true;
    return false;
  }
  const float step = fixedFrameTime_ > 0 ? fixedFrameTime_ : real;
  if (frameObserver_) frameObserver_(step);
  world_.RunFrame(step);
  window_.Present();
  ++frames_;

  // Without vsync the display does not pace us: hold to the wished frame rate.
  const int fps = app::TargetFrameRate();
  if (fixedFrameTime_ <= 0 && !window_.Vsync() && fps > 0) {
    const std::uint64_t frameTicks = freq / static_cast<std::uint64_t>(fps);
    const std::uint64_t spent = SDL_GetPerformanceCounter() - start;
    // At 60 fps with 1,000,000 ticks a second, a frame has 16666; after 10000 spent, 6666 remain,
    // rounded down to 6 ms.
    if (spent < frameTicks) SDL_Delay(static_cast<Uint32>((frameTicks - spent) * 1000 / freq));
  }
  if (app::QuitRequested()) quit_ = true;
  return !quit_;
}

std::uint64_t WindowRunner::Run(std::uint64_t maxFrames) {
  const std::uint64_t start = frames_;
  // Counting from `start` gives each call its full maxFrames.
  while ((maxFrames == 0 || frames_ - start < maxFrames) && RunOneFrame()) {
  }
  return frames_ - start;
}

}  // namespace platform::render
