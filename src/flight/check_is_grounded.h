#pragma once

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/physics/layers.h"

namespace game {

class SimpleAirPlaneController;

// Casts two rays straight down every frame: a short one for touch-down and a long one for the
// altitude, which also places the jet's blob shadow and feeds the HUD altimeter.
class CheckIsGrounded : public platform::Component {
 public:
  float height = 500;            // metres of the altitude ray; also the altimeter's maximum
  float touchDownHeight = 1.5f;  // metres of the touch-down ray
  platform::Ref<SimpleAirPlaneController> thisController;
  float currentAltitude = 0;  // metres; kept while the altitude ray finds nothing
  glm::vec3 shadowOfset{0.0f, 0.05f, 0.0f};
  platform::physics::LayerMask groundLayer = platform::physics::LayerMask::Everything();

  // The two ray tests; run every frame.
  void GroundTest();

 protected:
  void OnStart() override;
  void OnFrame() override { GroundTest(); }

 private:
  bool reported_ = false;  // the missing controller was logged
};

}  // namespace game
