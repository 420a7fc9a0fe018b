#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

struct SDL_Window;

namespace platform::render {

struct WindowOptions {
  std::string title = "Skylark";
  int width = 1280;  // window points
  int height = 720;  // window points
  bool vsync = true;
  bool fullscreen = false;
  bool resizable = true;
  // No window on any display: SDL's offscreen driver and a hidden window, only for its GL context
  // (headless runs that still want pictures).
  bool offscreen = false;
};

// The game's window with its OpenGL 3.3 core context: resizable, high-DPI aware, with a desktop
// fullscreen toggle. Works under SDL's offscreen video driver, with no display, for tests.
class Window {
 public:
  // nullptr and `error` set when SDL or the GL context cannot be had.
  static std::unique_ptr<Window> Create(const WindowOptions& options, std::string* error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  glm::ivec2 Size() const;          // window points
  glm::ivec2 DrawableSize() const;  // pixels (larger than Size on high-DPI screens)
  bool Fullscreen() const { return fullscreen_; }
  // Desktop fullscreen, or back to the window's size from before.
  void SetFullscreen(bool fullscreen);
  void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
  bool Vsync() const { return vsync_; }
  // False when the driver refuses the swap interval (then frames are paced by the runner).
  bool SetVsync(bool vsync);
  // Shows the frame drawn, then waits until the driver has finished the frame before it: building
  // the next frame overlaps drawing this one, but no queue of old frames builds up behind the
  // player's input (a software driver with no display to wait for would otherwise queue dozens).
  void Present();
  SDL_Window* Handle() const { return window_; }
  // True when SDL found no display and fell back to its offscreen driver without being asked (by
  // `offscreen` or SDL_VIDEODRIVER): the window exists, but nobody can see it.
  bool NoDisplay() const { return noDisplay_; }

 private:
  Window() = default;

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  void* lastFrameDone_ = nullptr;  // GL fence after the last frame presented
  bool fullscreen_ = false;
  bool vsync_ = false;
  bool noDisplay_ = false;
  glm::ivec2 windowedSize_{0};  // points, to come back to from fullscreen
};

}  // namespace platform::render
