#pragma once

#include <string>

#include "platform/ui/selectable.h"

namespace platform::ui {

// An on-screen steering button: while it is held it writes `value` into the named virtual input axis
// (and holds `keyCode`, when one is set), and lets go of both when released or disabled.
class AxisButton : public Selectable {
 public:
  std::string axis;  // an input axis name, e.g. "Horizontal"; empty for a key-only button
  float value = 1;   // -1..1 while held
  int keyCode = -1;  // a key held with the button (304 is turbo); -1 for none

  bool Held() const { return held_; }

  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;

 protected:
  void OnDisable() override;

 private:
  void Release();

  bool held_ = false;
};

}  // namespace platform::ui
