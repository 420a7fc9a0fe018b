#pragma once

#include <glm/vec2.hpp>

#include "platform/input/device_state.h"
#include "platform/input/frame_input.h"
#include "platform/input/input_settings.h"
#include "platform/input/virtual_axes.h"

namespace platform::input {

// A stick's position after a radial dead zone: 0 up to `zone` of its travel (inclusive), then
// rescaled so the rest of the travel spans 0..1, keeping the direction; never longer than 1.
glm::vec2 ApplyStickDeadZone(glm::vec2 raw, float zone);
// The same for a trigger's 0..1 travel.
float ApplyTriggerDeadZone(float raw, float zone);

// Turns one frame of device reports into what the game reads. Each axis is the strongest of its
// keys, d-pad buttons, gamepad axis, on-screen joystick and console value, times the axis
// sensitivity, clamped to -1..1. A key code reads as held through its binding (or its own key
// when it has none) or the on-screen buttons. The rotation rate is the sum of the device's
// gyroscope, the console's, the right stick and the mouse motion (pixels turned into radians over
// `frameSeconds`), times the tilt sensitivity. An action is pressed when one of its keys or pad
// buttons went down since the last frame. Pitch inversion flips the pitch axis and the rate
// about x. `out.axes` must already hold one entry per settings axis.
void MapInput(const InputSettings& settings, const DeviceState& devices, const VirtualAxes& onScreen,
              float frameSeconds, bool gyroEnabled, FrameInput& out);

}  // namespace platform::input
