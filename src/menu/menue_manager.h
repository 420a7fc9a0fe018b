#pragma once

#include "platform/core/component.h"
#include "platform/core/event.h"

namespace game {

// The main-menu controller. Only its class-wide "not enough" events live here so far: the panel
// framework turns them into pop-ups.
class MenueManager : public platform::Component {
 public:
  // Raised on the main thread when the player lacks cash, gold or fuel for what they asked for.
  // Listeners subscribe while enabled and unsubscribe when disabled; they must not destroy the
  // controller synchronously.
  static inline platform::Event<> OnNotEnoughCash;
  static inline platform::Event<> OnNotEnoughGold;
  static inline platform::Event<> OnNotEnoughFuel;
};

}  // namespace game
