/*
 * Gathers device events and console input in devices_ and pointer_ between frames, and turns them
 * into one FrameInput in the world's Input stage. The constructor loads the settings, sizes the
 * per-axis arrays to match, and publishes frame_, pointer_ and settings_ through static pointers
 * in Input; the destructor takes them back. Events and console commands change the gathered state
 * only, so readers of frame_ see them after the next OnInputStage.
 */
#include "platform/input/input_service.h"

#include <cassert>
#include <cmath>
#include <string>

#include <SDL.h>

#include "platform/app/app_services.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/input/input_mapper.h"
#include "platform/input/input_settings_file.h"
#include "platform/input/virtual_axes.h"

#ifdef __EMSCRIPTEN__
#include "platform/web/orientation.h"
#endif

namespace platform::input {
namespace {

// Input's static pointers and the console sink have room for one service, so a second one alive at
// the same time trips the assert.
InputService* gRunning = nullptr;

// Motion before the first frame has no duration to divide by; take a typical frame.
constexpr float kFirstFrameSeconds = 1.0f / 60.0f;

}  // namespace

InputService::InputService(World& world, Options options)
    : world_(world),
      settings_(LoadInputSettings(options.settingsDirectory.empty() ? app::DataDirectory()
                                                                    : options.settingsDirectory)),
      sdl_(devices_, pointer_) {
  assert(!gRunning && "only one input service at a time");
  gRunning = this;
  // consoleAxes and frame_.axes run parallel to settings_.axes: index i is the same axis in all
  // three. They must have their size before TakeOverConsoleValues writes by index.
  devices_.consoleAxes.assign(settings_.axes.size(), 0.0f);
  frame_.axes.resize(settings_.axes.size());
  for (std::size_t i = 0; i < settings_.axes.size(); ++i)
    frame_.axes[i].name = settings_.axes[i].name;
  if (options.devices == Devices::Sdl) sdl_.Start();
  TakeOverConsoleValues();
  app::SetInputSink(this);
  Input::frame_ = &frame_;
  Input::pointer_ = &pointer_;
  Input::settings_ = &settings_;
  stage_ = world_.AddStage(FrameStage::Input, [this] { OnInputStage(); });
}

InputService::~InputService() {
  world_.RemoveStage(stage_);
  // Leave the sink alone if another one has been set since.
  if (&app::CurrentInputSink() == this) app::SetInputSink(nullptr);
  Input::frame_ = nullptr;
  Input::pointer_ = nullptr;
  Input::settings_ = nullptr;
  sdl_.Stop();
  gRunning = nullptr;
}

void InputService::TakeOverConsoleValues() {
  // Commands given before the service started went to the console's own store.
  const app::ConsoleInput& early = app::ConsoleInput::Get();
  for (std::size_t i = 0; i < settings_.axes.size(); ++i)
    devices_.consoleAxes[i] = early.Axis(settings_.axes[i].name);
  for (int code = 0; code < kKeyCodeCount; ++code)
    if (early.KeyDown(code)) devices_.consoleKeys[static_cast<std::size_t>(code)] = true;
  devices_.consoleRate = early.GyroRate();
}

void InputService::HandleEvent(const SDL_Event& event) {
  sdl_.HandleEvent(event);
}

void InputService::OnInputStage() {
  sdl_.ApplyWishes(Input::CursorLocked(), Input::GyroEnabled());
  pointer_.BeginFrame();
  // The motion gathered since the last stage spans the last frame.
  const float last = Time::UnscaledDeltaTime();
#ifdef __EMSCRIPTEN__
  // In the page the device's orientation events stand in for the gyroscope: the turn since the last
  // frame over that frame's time is its rate.
  const glm::vec3 turn = web::TakeOrientationTurn();
  // A turn of 0.05 rad over a 0.02 s frame gives 2.5 rad/s. With the gyroscope off the turn is
  // still taken, then dropped.
  devices_.sensorRate = Input::GyroEnabled() ? turn / (last > 0 ? last : kFirstFrameSeconds) : glm::vec3(0);
#endif
  MapInput(settings_, devices_, VirtualAxes::Get(), last > 0 ? last : kFirstFrameSeconds,
           Input::GyroEnabled(), frame_);
  // Close the frame only after MapInput has read the gathered state.
  devices_.EndFrame();
  VirtualAxes::Get().EndFrame();
}

void InputService::SetAxis(std::string_view name, float value) {
  for (std::size_t i = 0; i < settings_.axes.size(); ++i) {
    if (settings_.axes[i].name != name) continue;
    // NaN is caught first, as clamp would let it through; 2.5 becomes 1.
    devices_.consoleAxes[i] = std::isnan(value) ? 0.0f : std::clamp(value, -1.0f, 1.0f);
    return;
  }
  std::string known;
  for (const AxisBinding& a : settings_.axes)
    known += (known.empty() ? "" : ", ") + a.name;
  log::Error("no input axis named \"" + std::string(name) + "\" (the axes are " + known + ")");
}

void InputService::SetKey(int code, bool down) {
  if (code < 0 || code >= kKeyCodeCount) {
    log::Error("no key with code " + std::to_string(code) + " (codes run from 0 to " +
               std::to_string(kKeyCodeCount - 1) + ")");
    return;
  }
  const auto bit = static_cast<std::size_t>(code);
  // Only a change from up to down counts as a press. Releasing leaves the keysPressed bit set, so
  // a tap that starts and ends between two stages is still there for MapInput.
  if (down && !devices_.consoleKeys[bit]) devices_.keysPressed[bit] = true;
  devices_.consoleKeys[bit] = down;
}

void InputService::SetGyroRate(const glm::vec3& radiansPerSecond) {
  // One bad component refuses the whole rate, and the previous one stays in force.
  if (!std::isfinite(radiansPerSecond.x) || !std::isfinite(radiansPerSecond.y) ||
      !std::isfinite(radiansPerSecond.z)) {
    log::Error("a gyroscope rate must be three finite numbers");
    return;
  }
  devices_.consoleRate = radiansPerSecond;
}

}  // namespace platform::input
