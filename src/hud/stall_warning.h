#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/scene_object.h"

namespace game {

class SimpleAirPlaneController;

// The low-speed warning of the play panel: a text and a repeated short sound while the player's jet
// is in the air and near its landing speed, where the wings stop holding it up. To keep it from
// nagging on every level it speaks early (within `margin` over the landing speed) only on levels
// whose goal is a landing; elsewhere it speaks only once the jet is really below its landing speed.
// Quiet on the ground, after a crash and while the jet is fast.
class StallWarning : public platform::Component {
 public:
  platform::Ref<platform::SceneObject> label;  // shown exactly while the warning holds
  float margin = 2;                            // m/s over the landing speed, on landing levels
  float repeatSeconds = 1.5f;                  // game seconds between two warning sounds
  bool showing = false;                        // the warning holds (read by tests and the console)

  static constexpr const char* kSound = "stallwarning";

  // Whether the warning holds for this jet; `landingLevel`: the level's goal is a landing.
  static bool Warns(const SimpleAirPlaneController& jet, bool landingLevel, float margin);

 protected:
  void OnFrame() override;
  void OnDisable() override;

 private:
  bool LandingLevel();
  void Show(bool on);

  platform::Ref<platform::SceneObject> levelSeen_;  // the level `landingLevel_` was worked out for
  bool landingLevel_ = false;
  float sinceSound_ = 0;
};

}  // namespace game
