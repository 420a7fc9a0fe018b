/*
 * Eases the field of view towards a turbo or default value each frame, reading the jet's state
 * without changing it.
 */
#include "flight/simple_airplane_camera.h"

#include <algorithm>

#include "platform/core/time.h"
#include "platform/input/input.h"

#include "flight/simple_air_plane_controller.h"

namespace game {

using platform::input::Input;

void SimpleAirplaneCamera::OnStart() {
  Input::SetCursorLocked(true);
}

void SimpleAirplaneCamera::OnFrame() {
  SimpleAirPlaneController* jet = airPlaneController.Get();
  platform::camera::OrbitFollowCamera* cam = freeLook.Get();
  // The level session wires both when it introduces the player; until then there is nothing to shape.
  if (!jet || !cam) return;
  // Repeats the controller's turbo conditions and its key code, so both must change together. The
  // Flying test also keeps the view wide while landing.
  const bool turbo = !jet->planeIsDead &&
                     jet->airplaneState == SimpleAirPlaneController::AirplaneState::Flying &&
                     Input::GetKey(304) && !jet->turboOverheat;
  const float target = turbo ? cameraTurboFov : cameraDefaultFov;
  // Amounts to 5 * dt: a 0.02 s frame covers a tenth of the gap, taking 60 to 58 on the way to 40.
  const float t = std::clamp(platform::Time::DeltaTime() * 100 * 0.05f, 0.0f, 1.0f);
  cam->fieldOfView += (target - cam->fieldOfView) * t;
  if (windEffect) {
    const bool fast = jet->currentSpeed >= 60;
    if (windEffect->ActiveSelf() != fast) windEffect->SetActive(fast);
  }
}

}  // namespace game
