/*
 * Serves a group by walking the registry of enabled toggles, so disabled members are neither
 * switched off nor counted.
 */
#include "platform/ui/toggle_group.h"

#include <algorithm>
#include <vector>

#include "platform/ui/toggle.h"

namespace platform::ui {

void ToggleGroup::SetAllTogglesOff() {
  // Copied because listeners run by SetIsOn may change the registry during the loop.
  const std::vector<Toggle*> toggles = Toggle::All();
  for (Toggle* t : toggles)
    if (t->group == this) t->SetIsOn(false);
}

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(Toggle::All().begin(), Toggle::All().end(),
                     [this](const Toggle* t) { return t->group == this && t->IsOn(); });
}

}  // namespace platform::ui
