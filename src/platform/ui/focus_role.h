#pragma once

#include "platform/core/component.h"

namespace platform::ui {

// A widget's part in keyboard and gamepad play, set on the widget's object: the button the focus
// starts on when its panel or pop-up comes up (the panel's main button), and the one that Cancel
// (Escape, Backspace, the pad's B) presses (the back or close control).
class FocusRole : public Component {
 public:
  bool mainButton = false;
  bool backButton = false;
};

}  // namespace platform::ui
