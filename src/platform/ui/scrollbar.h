#pragma once

#include <string>

#include "platform/app/draggable.h"
#include "platform/core/event.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"

namespace platform::ui {

// A scrollbar: a handle of `size` (0..1 of the track) at `value` (0..1), dragged along its track (the
// handle's parent rectangle). A scroll view keeps it in step with its content.
class Scrollbar : public Selectable, public IBeginDrag, public IDrag, public Draggable {
 public:
  SliderDirection direction = SliderDirection::LeftToRight;
  Ref<RectLayout> handleRect;
  float size = 0.2f;      // 0..1
  int numberOfSteps = 0;  // 0 or 1: continuous; n > 1: the value snaps to n positions

  float Value() const { return value_; }
  // Clamps to 0..1 (and snaps to the steps); fires onValueChanged when the value changes.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);

  // Raised with the new value whenever SetValue, a drag or navigation changes it (not when its scroll
  // view moves it), on the main thread. Listeners may set the value again but must not feed pointer
  // events to the EventSystem.
  Event<float> onValueChanged;

  void OnPointerDown(PointerEventData& data) override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnMove(NavigationDirection direction) override;
  std::string Drag(glm::vec2 deltaPixels) override;

 protected:
  void OnEnable() override;
  void OnLateFrame() override;

 private:
  float Snap(float v) const;
  bool Horizontal() const;
  bool Reversed() const;
  const RectLayout* Track() const;
  // Track length a full value range moves the handle, pixels on screen (0 when not laid out).
  float TravelPixels() const;
  float AlongScreen(glm::vec2 screenDelta) const;
  void UpdateVisuals();

  float value_ = 0.0f;
  float dragStartValue_ = 0.0f;
};

}  // namespace platform::ui
