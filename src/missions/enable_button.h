#pragma once

#include "platform/core/component.h"

namespace game {

// Makes a button usable while its collider overlaps this trigger volume.
class EnableButton : public platform::Component {
 protected:
  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;
};

}  // namespace game
