/*
 * Holds one process-wide set of axis values and key bits, which stay as written until changed or
 * reset.
 */
#include "platform/input/virtual_axes.h"

#include <algorithm>
#include <cmath>

namespace platform::input {

VirtualAxes& VirtualAxes::Get() {
  static VirtualAxes store;
  return store;
}

void VirtualAxes::SetVirtualAxis(std::string_view name, float value) {
  // NaN is tested first because clamp would pass it through unchanged.
  value = std::isnan(value) ? 0.0f : std::clamp(value, -1.0f, 1.0f);
  for (Entry& e : axes_)
    if (e.name == name) {
      e.value = value;
      return;
    }
  axes_.push_back({std::string(name), value});
}

float VirtualAxes::Axis(std::string_view name) const {
  for (const Entry& e : axes_)
    if (e.name == name) return e.value;
  return 0.0f;
}

void VirtualAxes::SetVirtualKey(int code, bool down) {
  if (code < 0 || code >= kKeyCodeCount) return;
  const auto bit = static_cast<std::size_t>(code);
  held_[bit] = down;
  // The press is latched apart from the held bit, so a key pressed and released within one frame
  // still shows in KeysForFrame until EndFrame.
  if (down) pressed_[bit] = true;
}

bool VirtualAxes::KeyDown(int code) const {
  return code >= 0 && code < kKeyCodeCount && held_[static_cast<std::size_t>(code)];
}

void VirtualAxes::Reset() {
  axes_.clear();
  held_.reset();
  pressed_.reset();
}

}  // namespace platform::input
