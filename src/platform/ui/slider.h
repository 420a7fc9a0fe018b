#pragma once

#include <string>

#include "platform/app/draggable.h"
#include "platform/core/event.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/selectable.h"

namespace platform::ui {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A slider: a value clamped to [minValue, maxValue], optionally whole numbers, with a changed event;
// drawn by a fill rectangle and a handle whose anchors it drives, and set by pressing or dragging
// along its track (the handle's parent rectangle, else the fill's parent, else its own).
class Slider : public Selectable, public IBeginDrag, public IDrag, public Draggable {
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  SliderDirection direction = SliderDirection::LeftToRight;
  Ref<RectLayout> fillRect;    // stretched from the start of the track to the value
  Ref<RectLayout> handleRect;  // placed at the value

  // The value, clamped to the current limits.
  float Value() const { return Clamp(value_); }
  // Clamps (and rounds, for whole numbers); fires onValueChanged when the value changes.
  void SetValue(float v);
  // Sets without firing the event, as code that mirrors a value into the widget does.
  void SetValueWithoutNotify(float v);
  // The value as 0..1 of the range.
  float NormalizedValue() const;
  void SetNormalizedValue(float t);

  // Raised with the new value whenever SetValue, a press, a drag or navigation changes it, on the main
  // thread. Listeners may set the value again but must not feed pointer events to the EventSystem.
  Event<float> onValueChanged;

  void OnPointerDown(PointerEventData& data) override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnMove(NavigationDirection direction) override;
  // The console's drag: moves the value as a drag of the handle by that many pixels (+y up) would.
  std::string Drag(glm::vec2 deltaPixels) override;

 protected:
  void OnEnable() override;
  void OnLateFrame() override;

 private:
  float Clamp(float v) const;
  bool Horizontal() const;
  bool Reversed() const;
  const RectLayout* Track() const;
  void SetFromScreen(glm::vec2 screen);
  void UpdateVisuals();
  float value_ = 0.0f;
};

}  // namespace platform::ui
