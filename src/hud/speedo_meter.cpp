/*
 * Draws the player jet's speed each frame as a label, a needle and a landing band. NeedleAngle
 * maps speed to angle for both needle and band, so the two always share one scale. The label and
 * band are redone only when their cached inputs change.
 */
#include "hud/speedo_meter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "flight/simple_air_plane_controller.h"
#include "flight/touchdown.h"
#include "missions/game_manager.h"

namespace game {

namespace {

long long WholeKmh(float speed) {
  const double kmh = static_cast<double>(speed) * kKmhPerMetrePerSecond;
  const double whole = std::isfinite(kmh) ? std::trunc(kmh) : 0.0;
  // Clamped before the cast, because converting a double outside the integer's range is undefined.
  return static_cast<long long>(std::clamp(whole, -1e15, 1e15));
}

}  // namespace

std::string SpeedText(float speed) {
  return std::to_string(WholeKmh(speed)) + " km/h";
}

float SpeedoMeter::NeedleAngle(float value) const {
  // A dial without a positive maximum, or a speed that is not finite, rests the needle at the low
  // end.
  const float ratio = maxSpeed > 0 && std::isfinite(value) ? value / maxSpeed : 0.0f;
  const float t = std::clamp(ratio, 0.0f, 1.0f);
  return minSpeedArrowAngle + t * (maxSpeedArrowAngle - minSpeedArrowAngle);
}

void SpeedoMeter::ShowBand(float low, float high) {
  bandLow_ = low;
  bandHigh_ = high;
  bandMaxSpeed_ = maxSpeed;
  platform::ui::ImageView* band = landingBand.Get();
  if (!band) return;
  const float from = NeedleAngle(low);
  const float to = NeedleAngle(high);
  // The ring fills from its top, so turning it to the low end's angle starts the band there; the
  // fill runs the way the needle turns as the speed rises.
  band->fillMethod = platform::ui::FillMethod::Radial;
  band->fillOrigin = 2;
  band->fillClockwise = to < from;
  // With a maximum of 100 and angles from 120 to -120, a band from 50 to 60 runs from 0 to -24
  // degrees: clockwise, filling 24/360 of the ring.
  band->fillAmount = std::clamp(std::fabs(from - to) / 360.0f, 0.0f, 1.0f);
  band->GetTransform().SetLocalEulerAngles({0, 0, from});
}

void SpeedoMeter::OnFrame() {
  GameManager* session = GameManager::instance.Get();
  if (!session || !session->playerJet) return;
  const SimpleAirPlaneController& jet = *session->playerJet;
  speed = jet.currentSpeed;
  const float high = Touchdown::SpeedLimit(jet.landingSpeed);
  if (jet.landingSpeed != bandLow_ || high != bandHigh_ || maxSpeed != bandMaxSpeed_)
    ShowBand(jet.landingSpeed, high);
  if (platform::ui::Text* label = speedLabel.Get()) {
    const long long shown = WholeKmh(speed);
    // An empty label is filled even if the number matches the cached one.
    if (shown != shown_ || label->text.empty()) {
      shown_ = shown;
      label->text = SpeedText(speed);
    }
  }
  if (platform::SceneObject* needle = arrow.Get())
    needle->GetTransform().SetLocalEulerAngles({0, 0, NeedleAngle(speed)});
}

}  // namespace game
