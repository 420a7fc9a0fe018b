#pragma once

#include <string>

#include "platform/app/clickable.h"
#include "platform/data/configured_event.h"
#include "platform/ui/selectable.h"

namespace platform::ui {

// A push button. A tap (press and release over it), Submit while it is selected, and the console's
// `click` raise onClick if the button is interactable at that moment.
class Button : public Selectable, public IPointerClick, public Clickable {
 public:
  // Raised once per press (tap, Submit, console click) on the main thread, scene-data bindings first,
  // then code listeners (AddListener). Listeners may change or destroy anything (destruction is
  // deferred) but must not feed pointer events to the EventSystem.
  ConfiguredEvent onClick;

  // Raises onClick when active and interactable; true if it did.
  bool Press();

  void OnPointerClick(PointerEventData& data) override;
  void OnSubmit() override { Press(); }
  std::string Click() override;
};

}  // namespace platform::ui
