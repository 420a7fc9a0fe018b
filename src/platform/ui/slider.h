#pragma once

#include "platform/core/component.h"
#include "platform/core/event.h"

namespace platform::ui {

// A slider's value model: a value clamped to [minValue, maxValue], optionally whole numbers, with a
// changed event. Drawing and dragging come with the UI toolkit.
class Slider : public Component {
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  bool interactable = true;

  float Value() const { return value_; }
  // Clamps (and rounds, for whole numbers); fires onValueChanged when the value changes.
  void SetValue(float v);
  // Sets without firing the event, as code that mirrors a value into the widget does.
  void SetValueWithoutNotify(float v);

  Event<float> onValueChanged;

 private:
  float Clamp(float v) const;
  float value_ = 0.0f;
};

}  // namespace platform::ui
