#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace game {

// The gameplay scene's screen controller: for now the controls and gauges the flight reads and feeds.
class UI_Manager : public platform::Component {
 public:
  static inline platform::Ref<UI_Manager> instance;

  bool isGyroControll = false;                       // tilt steering in force
  platform::Ref<platform::ui::Slider> acceleration;  // the throttle: cruise speed of the jet
  platform::Ref<platform::ui::Toggle> landingGear;   // gear down while on
  platform::Ref<platform::ui::Slider> altitudeSlider;
  platform::Ref<platform::ui::Text> altitudeText;

  // Shows the level-failed screen.
  void LevelFailedUI();

 protected:
  void OnCreate() override;
  void OnDestroyed() override;
};

}  // namespace game
