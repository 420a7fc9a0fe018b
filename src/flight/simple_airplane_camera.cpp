#include "flight/simple_airplane_camera.h"

#include <algorithm>

#include "platform/ads/ad_service.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/screen.h"

#include "flight/simple_air_plane_controller.h"
#include "hud/ui_manager.h"
#include "missions/tutorials/tutorial_manager.h"

namespace game {

using platform::input::Input;

namespace {

constexpr const char* kLockedHint = "Esc frees the mouse";
constexpr const char* kFreedHint = "Click the view to steer by mouse";

}  // namespace

void SimpleAirplaneCamera::OnStart() {
  // The briefing comes first: its FLY! must be clickable, so the cursor starts free.
  UpdateCursorLock();
}

void SimpleAirplaneCamera::OnFrame() {
  UpdateCursorLock();
  SimpleAirPlaneController* jet = airPlaneController.Get();
  platform::camera::OrbitFollowCamera* cam = freeLook.Get();
  // The level session wires both when it introduces the player; until then there is nothing to shape.
  if (!jet || !cam) return;
  const bool turbo = !jet->planeIsDead &&
                     jet->airplaneState == SimpleAirPlaneController::AirplaneState::Flying &&
                     Input::GetKey(304) && !jet->turboOverheat;
  const float target = turbo ? cameraTurboFov : cameraDefaultFov;
  const float t = std::clamp(platform::Time::DeltaTime() * 100 * 0.05f, 0.0f, 1.0f);
  cam->fieldOfView += (target - cam->fieldOfView) * t;
  if (windEffect) {
    const bool fast = jet->currentSpeed >= 60;
    if (windEffect->ActiveSelf() != fast) windEffect->SetActive(fast);
  }
}

void SimpleAirplaneCamera::OnDisable() {
  // Leaving the level (or losing this rig) never leaves the menu with a captured mouse.
  if (locked_) Input::SetCursorLocked(false);
  locked_ = false;
  freedByPlayer_ = false;
  ShowHint(nullptr);
}

bool SimpleAirplaneCamera::MouseSteeringWanted() const {
  const SimpleAirPlaneController* jet = airPlaneController.Get();
  const UI_Manager* hud = UI_Manager::instance.Get();
  if (!jet || !hud || !jet->canControll || jet->planeIsDead || !hud->isGyroControll) return false;
  if (platform::Time::TimeScale() <= 0) return false;
  if (!Shown(hud->gamePlay_UI) || Shown(hud->Breafing_UI) || Shown(hud->pause_UI) || Shown(hud->gameOver_UI))
    return false;
  // A steering lesson's box leaves the mouse to the steering it teaches.
  const TutorialManager* lessons = TutorialManager::instance.Get();
  if (Shown(hud->tutorial_UI) && !(lessons && lessons->ShownLessonsKeepMouseSteering())) return false;
  if (const platform::ads::AdService* ads = platform::ads::AdService::Current(); ads && ads->Showing())
    return false;
  // Any other pop-up: panels and overlays lie over the middle of the view, the play controls do not.
  if (platform::ui::EventSystem* events = platform::ui::EventSystem::Current()) {
    const platform::SceneObject* hit = events->ObjectUnder(platform::ui::ScreenSize() * 0.5f);
    if (hit && !hit->IsDescendantOf(*hud->gamePlay_UI)) return false;
  }
  return true;
}

bool SimpleAirplaneCamera::ClickedTheView() const {
  platform::ui::EventSystem* events = platform::ui::EventSystem::Current();
  for (const platform::input::PointerEvent& e : Input::PointerEvents())
    if (e.phase == platform::input::PointerPhase::Down && (!events || !events->ObjectUnder(e.position)))
      return true;
  return false;
}

void SimpleAirplaneCamera::UpdateCursorLock() {
  if (!MouseSteeringWanted()) {
    if (locked_ && Input::CursorLocked()) Input::SetCursorLocked(false);
    locked_ = false;
    freedByPlayer_ = false;
    ShowHint(nullptr);
    return;
  }
  if (locked_ && !Input::CursorLocked()) freedByPlayer_ = true;  // Escape
  if (freedByPlayer_ && ClickedTheView()) freedByPlayer_ = false;
  locked_ = !freedByPlayer_;
  if (Input::CursorLocked() != locked_) Input::SetCursorLocked(locked_);
  ShowHint(locked_ ? kLockedHint : kFreedHint);
}

void SimpleAirplaneCamera::ShowHint(const char* text) {
  platform::ui::Text* label = hint_.Get();
  if (!text) {
    if (label && label->Owner().ActiveSelf()) label->Owner().SetActive(false);
    return;
  }
  if (!label) {
    // Made on first use, on the play panel so it goes wherever that panel goes; it takes no taps.
    UI_Manager* hud = UI_Manager::instance.Get();
    if (!hud || !hud->gamePlay_UI) return;
    platform::SceneObject& o = hud->gamePlay_UI->CreateChild("MouseHint");
    auto* rect = o.AddComponent<platform::ui::RectLayout>();
    // Under the distance marker at the top, clear of the controls along the bottom.
    rect->anchorMin = rect->anchorMax = {0.5f, 1.0f};
    rect->pivot = {0.5f, 1.0f};
    rect->sizeDelta = {420.0f, 26.0f};
    rect->SetAnchoredPosition({0.0f, -176.0f});
    label = o.AddComponent<platform::ui::Text>();
    label->bestFit = true;  // a narrow window shrinks it rather than cut it
    label->minSize = 10;
    label->maxSize = 18;
    label->alignment = platform::ui::TextAnchor::MiddleCenter;
    label->color = {1.0f, 1.0f, 1.0f, 0.9f};
    label->raycastTarget = false;
    hint_ = label;
  }
  if (label->text != text) label->text = text;
  if (!label->Owner().ActiveSelf()) label->Owner().SetActive(true);
}

}  // namespace game
