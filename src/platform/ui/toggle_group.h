#pragma once

#include "platform/core/component.h"

namespace platform::ui {

// Makes the toggles that name it mutually exclusive: switching one on switches the others off.
class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;  // false: the toggle that is on cannot be switched off by the player

  // Switches every toggle of the group off, raising their events.
  void SetAllTogglesOff();
  bool AnyTogglesOn() const;
};

}  // namespace platform::ui
