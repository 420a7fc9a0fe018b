#include "platform/web/main_loop.h"

#include <cstdint>

#include <emscripten/emscripten.h>
#include <emscripten/stack.h>

namespace platform::web {
namespace {

std::function<bool()>& Frame() {
  static std::function<bool()> frame;
  return frame;
}

void RunFrame() {
  if (!Frame()()) emscripten_cancel_main_loop();
}

void RunJob(void* job) {
  auto* owned = static_cast<std::function<void()>*>(job);
  (*owned)();
  delete owned;
}

}  // namespace

void RunSoon(std::function<void()> job) {
  emscripten_async_call(RunJob, new std::function<void()>(std::move(job)), 0);
}

void RunMainLoop(std::function<bool()> frame) {
  Frame() = std::move(frame);
  // Handing the loop to the browser unwinds with an exception, and the exception wrappers of the
  // callers put the stack pointer back above their locals, which the frames go on using. Everything
  // that enters the program from then on (frames, input events, the page's console) would build its
  // stack over them, so the stack pointer is moved below them once the unwinding is over (a microtask
  // runs before any event), and again before each frame. 16-byte aligned, as the stack must be.
  const std::uintptr_t below = (emscripten_stack_get_current() - 256) & ~std::uintptr_t{15};
  // clang-format off
  EM_ASM({
    var sp = $0;
    Promise.resolve().then(function() { stackRestore(sp); });
    Module.preMainLoop = function() { stackRestore(sp); };
  }, below);
  // clang-format on
  // Frames follow the display (requestAnimationFrame); `true` unwinds to the browser right here.
  emscripten_set_main_loop(RunFrame, 0, true);
  __builtin_unreachable();
}

}  // namespace platform::web
