/*
 * Turns key and pad actions into the calls and value changes that the on-screen controls make.
 * Pause requests from ApplyHudKeys and OnHudCancel meet in TogglePause, which shares one frame
 * stamp between them. The gear, spray and throttle are then handled only while the HUD counts as
 * playing.
 */
#include "hud/hud_keys.h"

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/input/input_settings.h"

#include "hud/ui_manager.h"

namespace game {
namespace {

using platform::input::Action;
using platform::input::Input;
using platform::input::InputSettings;

// Full throttle travel in two seconds of holding.
constexpr float kThrottleTravelPerSecond = 0.5f;

bool Playing(const UI_Manager& hud) {
  return !hud.Exiting() && Shown(hud.gamePlay_UI) && !Shown(hud.gameOver_UI) && !Shown(hud.pause_UI);
}

// Pause and Cancel may be bound to one key; one press flips the pause once.
std::uint64_t gLastToggleFrame = ~std::uint64_t{0};

void TogglePause(UI_Manager& hud) {
  // The stamp starts at the largest 64-bit value, so frame 0 is not mistaken for one already used.
  if (gLastToggleFrame == platform::Time::FrameCount()) return;
  if (Shown(hud.pause_UI) && !hud.Exiting()) {
    hud.OnResumeGame();
  } else if (Playing(hud)) {
    hud.OnPauseButton();
  } else {
    return;
  }
  // Only a real flip is stamped; a press that changed nothing leaves the frame open for another.
  gLastToggleFrame = platform::Time::FrameCount();
}

}  // namespace

void OnHudCancel(UI_Manager& hud) {
  TogglePause(hud);
}

void ApplyHudKeys(UI_Manager& hud, float unscaledSeconds) {
  if (Input::ActionPressed(Action::Pause)) TogglePause(hud);
  // Tested after the pause toggle, so the other keys follow the state it leaves.
  if (!Playing(hud)) return;
  if (platform::ui::Toggle* gear = hud.landingGear.Get(); gear && Input::ActionPressed(Action::Gear) &&
                                                          gear->Owner().ActiveInHierarchy() &&
                                                          gear->IsInteractable())
    gear->SetIsOn(!gear->IsOn());
  if (Input::ActionPressed(Action::Spray) && Shown(hud.fireFightUI)) hud.OnSprayButton();
  if (platform::ui::Slider* throttle = hud.acceleration.Get(); throttle && throttle->IsInteractable()) {
    const float push = Input::GetAxis(InputSettings::kThrottleAxis);
    if (push != 0.0f) {
      // Scaled by the slider's range: from 0 to 100, full push moves 50 a second, or 1 in 0.02
      // seconds.
      const float travel = (throttle->maxValue - throttle->minValue) * kThrottleTravelPerSecond;
      throttle->SetValue(std::clamp(throttle->Value() + push * travel * unscaledSeconds, throttle->minValue,
                                    throttle->maxValue));
    }
  }
}

}  // namespace game
