#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/scene_object.h"
#include "platform/ui/text.h"

namespace game {

// The gauge's label text: the speed truncated towards zero, then " km/h" (87.9 gives "87 km/h").
std::string SpeedText(float speed);

// The speed gauge of the play panel: a label in km/h and a needle between two angles.
class SpeedoMeter : public platform::Component {
 public:
  float maxSpeed = 0;
  float minSpeedArrowAngle = 0;  // degrees
  float maxSpeedArrowAngle = 0;  // degrees
  platform::Ref<platform::ui::Text> speedLabel;
  platform::Ref<platform::SceneObject> arrow;

 protected:
  void OnFrame() override;

 private:
  float speed = 0;
  long long shown_ = -1;  // the whole number on the label, so an unchanged speed is not re-laid out
};

}  // namespace game
