#pragma once

#include "platform/core/component.h"

namespace game {

// A mission checkpoint volume; the crash sensors pass through it without crashing.
class CheckPoints : public platform::Component {};

}  // namespace game
