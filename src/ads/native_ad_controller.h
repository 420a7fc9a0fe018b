#pragma once

#include "platform/core/component.h"

namespace game {

// Carried by menu panels in scene data: while the panel is open the rectangle shows instead of the
// banner. Does nothing before the main menu's first creation in a run has set up both.
class NativeAdController : public platform::Component {
 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace game
