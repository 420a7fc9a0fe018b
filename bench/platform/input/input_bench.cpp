/*
 * Measures what input costs per frame, once through the whole service and once for the merge step
 * alone. BM_InputFrame pushes synthetic SDL events into an InputService, runs a world frame and
 * then reads the values back through the static Input calls, counting heap allocations as it goes.
 * BM_MapInput skips events and world and calls MapInput on a prepared device state.
 */
#include <filesystem>

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include "platform/app/alloc_counter.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/input/input_mapper.h"
#include "platform/input/input_service.h"

using namespace platform;
using namespace platform::input;

namespace {

SDL_Event KeyEvent(SDL_Scancode code, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = code;
  return e;
}

// Touch and finger ids are fixed, so the motions that follow the single finger-down belong to the
// same drag.
SDL_Event FingerEvent(Uint32 type, float x) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = 7;
  e.tfinger.x = x;
  e.tfinger.y = 0.5f;
  return e;
}

// One frame of a player steering: a key change, a finger dragging the on-screen stick, the HUD
// writing its axes and the game reading everything it reads in a frame.
void BM_InputFrame(benchmark::State& state) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("skylark-input-bench-" + std::to_string(::getpid()));
  World world;
  InputService service(world, {InputService::Devices::None, dir});
  Input::SetGyroEnabled(true);
  service.HandleEvent(FingerEvent(SDL_FINGERDOWN, 0.1f));
  for (int i = 0; i < 10; ++i)
    world.RunFrame(1.0f / 60.0f);  // warm up: first-use storage

  const std::uint64_t before = app::AllocationCount();
  std::int64_t frames = 0;
  bool down = false;
  for (auto _ : state) {
    // Flipping the flag makes each iteration a real key change, and it also swings the axis below
    // between 0.5 and -0.5; the first iteration is a press.
    down = !down;
    service.HandleEvent(KeyEvent(SDL_SCANCODE_LSHIFT, down));
    // Eight moves in one frame, with x going from 0.10 to 0.17.
    for (int m = 0; m < 8; ++m)
      service.HandleEvent(FingerEvent(SDL_FINGERMOTION, 0.1f + 0.01f * static_cast<float>(m)));
    VirtualAxes::Get().SetVirtualAxis("Horizontal", down ? 0.5f : -0.5f);
    world.RunFrame(1.0f / 60.0f);
    benchmark::DoNotOptimize(Input::GetAxis("Horizontal") + Input::GetAxis("Vertical"));
    benchmark::DoNotOptimize(Input::GetKey(304));
    benchmark::DoNotOptimize(Input::GyroRotationRate());
    benchmark::DoNotOptimize(Input::PointerEvents().size());
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      frames ? static_cast<double>(app::AllocationCount() - before) / static_cast<double>(frames) : 0.0;
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_InputFrame);

// The merge alone, with four pads connected.
void BM_MapInput(benchmark::State& state) {
  const InputSettings settings = InputSettings::Defaults();
  DeviceState devices;
  for (GamepadState& pad : devices.gamepads) {
    pad.connected = true;
    pad.axes[0] = 0.5f;
  }
  devices.consoleAxes.assign(settings.axes.size(), 0.0f);
  VirtualAxes onScreen;
  FrameInput out;
  // Sized before the timed loop, one slot per configured axis, because the loop reads slot 0 after
  // each merge.
  out.axes.resize(settings.axes.size());
  for (auto _ : state) {
    MapInput(settings, devices, onScreen, 1.0f / 60.0f, true, out);
    benchmark::DoNotOptimize(out.axes[0].value);
  }
}
BENCHMARK(BM_MapInput);

}  // namespace
