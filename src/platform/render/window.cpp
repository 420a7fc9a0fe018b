#include "platform/render/window.h"

#include <cstring>

#include <SDL.h>
#include <epoxy/gl.h>

#include "platform/render/raster_threads.h"

namespace platform::render {

std::unique_ptr<Window> Window::Create(const WindowOptions& options, std::string* error) {
  if (options.offscreen && !SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (error) *error = std::string("SDL video: ") + SDL_GetError();
    return nullptr;
  }
#ifdef __EMSCRIPTEN__
  // The browser offers WebGL 2, which SDL asks for as OpenGL ES 3.0.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.fullscreen && !options.offscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (options.offscreen) flags |= SDL_WINDOW_HIDDEN;
  std::unique_ptr<Window> w(new Window());
  w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                options.width, options.height, flags);
  if (!w->window_) {
    if (error) *error = std::string("window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    if (error) *error = std::string("OpenGL 3.3 core context: ") + SDL_GetError();
    SDL_DestroyWindow(w->window_);
    w->window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_GL_MakeCurrent(w->window_, w->context_);
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);  // the environment variable counts too
  w->noDisplay_ = !options.offscreen && driver && std::strcmp(driver, "offscreen") == 0 &&
                  !(asked && std::strstr(asked, "offscreen"));
  // A software driver starts its rasteriser threads with the context, but each thread names itself
  // ("llvmpipe-N") only when it first runs, which the scheduler may put off past this point. Every
  // thread takes part in rasterising a frame, so once one cleared frame is finished all of them are
  // named and none is left unpinned.
  glClear(GL_COLOR_BUFFER_BIT);
  glFinish();
  PinSoftwareRasterThreads();
  w->fullscreen_ = options.fullscreen && !options.offscreen;
  w->windowedSize_ = {options.width, options.height};
  w->SetVsync(options.vsync);
  return w;
}

Window::~Window() {
  if (lastFrameDone_) glDeleteSync(static_cast<GLsync>(lastFrameDone_));
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

glm::ivec2 Window::Size() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {w, h};
}

glm::ivec2 Window::DrawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

void Window::SetFullscreen(bool fullscreen) {
  if (fullscreen == fullscreen_) return;
  if (fullscreen) windowedSize_ = Size();
  if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return;
  fullscreen_ = fullscreen;
  // Leaving fullscreen, some drivers (and X without a window manager) keep reporting the desktop's
  // size for a window that is small again: the game would lay out for a screen it does not have.
  if (!fullscreen && Size() != windowedSize_ && windowedSize_.x > 0 && windowedSize_.y > 0)
    SDL_SetWindowSize(window_, windowedSize_.x, windowedSize_.y);
}

bool Window::SetVsync(bool vsync) {
  const bool ok = SDL_GL_SetSwapInterval(vsync ? 1 : 0) == 0;
  // Vsync() reports true only when it was both asked for and accepted; turning it off successfully
  // still returns true.
  vsync_ = vsync && ok;
  return ok;
}

void Window::Present() {
  SDL_GL_SwapWindow(window_);
#ifdef __EMSCRIPTEN__
  return;  // the browser paces frames itself, and WebGL allows no waiting on a fence
#endif
  GLsync previous = static_cast<GLsync>(lastFrameDone_);
  lastFrameDone_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  if (!previous) return;
  // A bounded wait: a driver that never signals costs a stutter, not a hang.
  constexpr GLuint64 kMaxWaitNs = 1'000'000'000;
  glClientWaitSync(previous, GL_SYNC_FLUSH_COMMANDS_BIT, kMaxWaitNs);
  glDeleteSync(previous);
}

}  // namespace platform::render
