#pragma once

#include "platform/core/component.h"

namespace game {

// A pickup; the crash sensors pass through it without crashing.
class Collectables : public platform::Component {};

}  // namespace game
