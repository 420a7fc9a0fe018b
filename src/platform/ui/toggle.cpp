/*
 * Keeps an on/off state, its check mark and the exclusivity of its group in step. Taps, Submit and
 * the console go through Flip, which checks whether the toggle may change; code setting the state
 * goes straight to Set. Set looks for the group's other toggles in the shared list of enabled
 * ones.
 */
#include "platform/ui/toggle.h"

#include <algorithm>

namespace platform::ui {
namespace {

std::vector<Toggle*>& LiveToggles() {
  static std::vector<Toggle*> live;
  return live;
}

}  // namespace

const std::vector<Toggle*>& Toggle::All() {
  return LiveToggles();
}

Toggle::~Toggle() {
  std::erase(LiveToggles(), this);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  LiveToggles().push_back(this);
  ShowGraphic();
}

void Toggle::OnDisable() {
  Selectable::OnDisable();
  std::erase(LiveToggles(), this);
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic.Get()) g->SetEnabled(isOn_);
}

void Toggle::Set(bool on, bool notify) {
  // An unchanged state still refreshes the check mark, but raises no event and leaves the group
  // alone.
  if (on == isOn_) {
    ShowGraphic();
    return;
  }
  isOn_ = on;
  ShowGraphic();
  if (on && group) {
    // Copy: switching others off runs their listeners, which may enable or disable toggles.
    const std::vector<Toggle*> others = LiveToggles();
    for (Toggle* t : others)
      if (t != this && t->group == group && t->isOn_ &&
          std::find(LiveToggles().begin(), LiveToggles().end(), t) != LiveToggles().end())
        t->Set(false, notify);
  }
  if (notify) onValueChanged.Invoke(on);
}

void Toggle::SetIsOn(bool on) {
  Set(on, true);
}
void Toggle::SetIsOnWithoutNotify(bool on) {
  Set(on, false);
}

// True means the press was accepted, not that the state changed: Click reports success for a
// grouped toggle that stays on.
bool Toggle::Flip() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return false;
  if (isOn_ && group && !group->allowSwitchOff) return true;  // the group keeps one on
  Set(!isOn_, true);
  return true;
}

void Toggle::OnPointerClick(PointerEventData&) {
  Flip();
}

std::string Toggle::Click() {
  if (!IsActiveAndEnabled()) return "not active";
  if (!Flip()) return "not interactable";
  return {};
}

}  // namespace platform::ui
