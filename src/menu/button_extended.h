#pragma once

#include "platform/data/configured_event.h"
#include "platform/ui/button.h"

namespace game {

// A button that reports its interactable state through two scene-wired events each time the toolkit
// asks for it (every press and once a frame for the tint), not only when it changes.
class ButtonExtended : public platform::ui::Button {
 public:
  // Raised from inside the const state query, on the main thread; listeners may change anything the
  // toolkit allows from a widget callback. A query made from inside a listener answers without raising.
  mutable platform::ConfiguredEvent OnInteractable;
  mutable platform::ConfiguredEvent OnNotInteractable;

  bool IsInteractable() const override;

 private:
  mutable bool reporting_ = false;  // a listener asking again must not recurse for ever
};

}  // namespace game
