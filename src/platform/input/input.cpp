/*
 * Answers input queries from two shared pointers, the mapped frame and the pointer tracker, and
 * gives a neutral value while the one it needs is null. Nothing here sets those pointers, and the
 * gyroscope and cursor setters only store a wish in a static flag.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/input/frame_input.h"
#include "platform/input/pointer_tracker.h"

namespace platform::input {
namespace {

// Names already reported as unknown, so a per-frame caller logs once.
std::vector<std::string>& ReportedAxes() {
  static std::vector<std::string> names;
  return names;
}

}  // namespace

float Input::GetAxis(std::string_view name) {
  if (!frame_) return 0.0f;
  for (const FrameInput::AxisValue& a : frame_->axes)
    if (a.name == name) return a.value;
  auto& reported = ReportedAxes();
  // The list is never cleared, so a name is logged once per process, even if the settings change
  // in between.
  if (std::find(reported.begin(), reported.end(), name) == reported.end()) {
    reported.emplace_back(name);
    std::string known;
    for (const FrameInput::AxisValue& a : frame_->axes)
      known += (known.empty() ? "" : ", ") + std::string(a.name);
    log::Error("no input axis named \"" + std::string(name) + "\" (the axes are " + known + ")");
  }
  return 0.0f;
}

bool Input::GetKey(int code) {
  // The range is tested before the lookup because operator[] of a bitset does not check its index.
  return frame_ && code >= 0 && code < kKeyCodeCount && frame_->keys[static_cast<std::size_t>(code)];
}

bool Input::RecenterRequested() {
  return frame_ && frame_->recenter;
}

bool Input::ActionPressed(Action action) {
  const auto i = static_cast<std::size_t>(action);
  // A negative value becomes a huge size_t, so the one comparison covers both ends of the range.
  return frame_ && i < frame_->actions.size() && frame_->actions[i];
}

glm::vec3 Input::GyroRotationRate() {
  return frame_ ? frame_->gyroRate : glm::vec3(0);
}
bool Input::GyroEnabled() {
  return gyroEnabled_;
}
void Input::SetGyroEnabled(bool enabled) {
  gyroEnabled_ = enabled;
}
void Input::SetCursorLocked(bool locked) {
  cursorLocked_ = locked;
}
bool Input::CursorLocked() {
  return cursorLocked_;
}

glm::vec2 Input::PointerPosition() {
  return pointer_ ? pointer_->Position() : glm::vec2(0);
}
bool Input::PointerPressed() {
  return pointer_ && pointer_->Pressed();
}
std::span<const Touch> Input::Touches() {
  return pointer_ ? pointer_->Touches() : std::span<const Touch>();
}
std::span<const PointerEvent> Input::PointerEvents() {
  return pointer_ ? pointer_->FrameEvents() : std::span<const PointerEvent>();
}

void Input::ResetWishes() {
  gyroEnabled_ = false;
  cursorLocked_ = false;
}

}  // namespace platform::input
