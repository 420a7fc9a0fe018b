#include "platform/ui/axis_button.h"

#include "platform/input/virtual_axes.h"

namespace platform::ui {

using input::VirtualAxes;

void AxisButton::OnPointerDown(PointerEventData& data) {
  Selectable::OnPointerDown(data);
  if (!IsInteractable()) return;
  held_ = true;
  if (!axis.empty()) VirtualAxes::Get().SetVirtualAxis(axis, value);
  if (keyCode >= 0) VirtualAxes::Get().SetVirtualKey(keyCode, true);
}

void AxisButton::OnPointerUp(PointerEventData& data) {
  Selectable::OnPointerUp(data);
  Release();
}

void AxisButton::OnDisable() {
  Selectable::OnDisable();
  Release();
}

void AxisButton::Release() {
  if (!held_) return;
  held_ = false;
  // Values hold until changed, so a released button must put its axis back to rest itself.
  if (!axis.empty()) VirtualAxes::Get().SetVirtualAxis(axis, 0.0f);
  if (keyCode >= 0) VirtualAxes::Get().SetVirtualKey(keyCode, false);
}

}  // namespace platform::ui
