#pragma once

#include "platform/core/component.h"

namespace platform::ui {

// Settings shared by an object and everything under it: an opacity that multiplies the children's,
// and whether they react to input. Nested groups combine (alpha multiplies, flags must all allow)
// up to a group that ignores its parents.
class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;               // 0..1
  bool interactable = true;         // widgets below take presses, clicks and focus
  bool blocksRaycasts = true;       // false: pointers pass through to what lies behind
  bool ignoreParentGroups = false;  // start afresh here: enclosing groups do not count
};

}  // namespace platform::ui
