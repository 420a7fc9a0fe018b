#pragma once

#include <string>

#include "platform/core/component.h"

namespace platform::ui {

// A text label's content. Layout and glyphs come with the UI toolkit.
class Text : public Component {
 public:
  std::string text;
};

}  // namespace platform::ui
