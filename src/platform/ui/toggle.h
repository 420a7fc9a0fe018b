#pragma once

#include <string>
#include <vector>

#include "platform/app/clickable.h"
#include "platform/core/event.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/toggle_group.h"

namespace platform::ui {

// An on/off switch. A tap, Submit and the console's `click` flip it when interactable; a toggle of a
// group without allowSwitchOff stays on when tapped while on.
class Toggle : public Selectable, public IPointerClick, public Clickable {
 public:
  Ref<Graphic> graphic;    // the check mark: drawn only while on
  Ref<ToggleGroup> group;  // optional

  bool IsOn() const { return isOn_; }
  // Sets the state; raises onValueChanged when it changes (and switches the group's others off).
  void SetIsOn(bool on);
  // Sets the state without raising the event (code mirroring saved settings into the widget).
  void SetIsOnWithoutNotify(bool on);

  // Raised with the new state whenever it changes by SetIsOn, a tap, Submit or the console, on the
  // main thread (a group's other toggles first, as they switch off). Listeners may set toggles again
  // but must not feed pointer events to the EventSystem.
  Event<bool> onValueChanged;

  void OnPointerClick(PointerEventData& data) override;
  void OnSubmit() override { Flip(); }
  std::string Click() override;

  // Live toggles, for their groups.
  static const std::vector<Toggle*>& All();
  ~Toggle() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool Flip();
  void Set(bool on, bool notify);
  void ShowGraphic();

  bool isOn_ = true;
};

}  // namespace platform::ui
