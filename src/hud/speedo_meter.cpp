#include "hud/speedo_meter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "flight/simple_air_plane_controller.h"
#include "missions/game_manager.h"

namespace game {

namespace {

long long WholeKmh(float speed) {
  const double kmh = static_cast<double>(speed) * kKmhPerMetrePerSecond;
  const double whole = std::isfinite(kmh) ? std::trunc(kmh) : 0.0;
  return static_cast<long long>(std::clamp(whole, -1e15, 1e15));
}

}  // namespace

std::string SpeedText(float speed) {
  return std::to_string(WholeKmh(speed)) + " km/h";
}

void SpeedoMeter::OnFrame() {
  GameManager* session = GameManager::instance.Get();
  if (!session || !session->playerJet) return;
  speed = session->playerJet->currentSpeed;
  if (platform::ui::Text* label = speedLabel.Get()) {
    const long long shown = WholeKmh(speed);
    if (shown != shown_ || label->text.empty()) {
      shown_ = shown;
      label->text = SpeedText(speed);
    }
  }
  if (platform::SceneObject* needle = arrow.Get()) {
    const float ratio = maxSpeed > 0 && std::isfinite(speed) ? speed / maxSpeed : 0.0f;
    const float t = std::clamp(ratio, 0.0f, 1.0f);
    needle->GetTransform().SetLocalEulerAngles(
        {0, 0, minSpeedArrowAngle + t * (maxSpeedArrowAngle - minSpeedArrowAngle)});
  }
}

}  // namespace game
