#pragma once

#include "platform/core/component.h"

namespace game {

// The slideshow screen's companion; it has no behaviour of its own.
class SlideshowController : public platform::Component {};

}  // namespace game
