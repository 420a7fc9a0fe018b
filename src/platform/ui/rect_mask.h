#pragma once

#include "platform/core/component.h"

namespace platform::ui {

// Clips the drawing and the pointer hits of everything below its object to its rectangle (the
// screen bounds of the rectangle when rotated). Scroll views put one on their viewport.
class RectMask : public Component {};

}  // namespace platform::ui
