#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"

#include "effects/radial_blur.h"

namespace game {

class SimpleAirPlaneController;

// The level session of the loaded gameplay scene: the hub the flight, the missions and the HUD meet at.
class GameManager : public platform::Component {
 public:
  static inline platform::Ref<GameManager> instance;

  bool hasLanded = false;  // the player's jet stood on the ground at speed 5 or less; never cleared
  platform::Ref<SimpleAirPlaneController> playerJet;
  std::string crashExplosion;  // template made at the control surfaces on a crash
  platform::Ref<RadialBlur> radialBlur;

  // Fails the level: grey picture, slow motion, the failed screen, the level-complete camera.
  void LevelFailedSequence();

 protected:
  void OnCreate() override;
  void OnDestroyed() override;
};

}  // namespace game
