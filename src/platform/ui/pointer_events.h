#pragma once

#include <glm/vec2.hpp>

#include "platform/core/object.h"
#include "platform/core/scene_object.h"

namespace platform::ui {

// What a pointer handler is told. Positions are screen pixels with the origin at the top left, y down.
struct PointerEventData {
  int pointerId = 0;              // the mouse, or a finger
  glm::vec2 position{0.0f};       // now
  glm::vec2 pressPosition{0.0f};  // where the pointer went down
  glm::vec2 delta{0.0f};          // since the previous event of this pointer
  bool dragging = false;          // a drag began (the pointer moved past the drag threshold)
  Ref<SceneObject> hit;           // the object under the pointer now, if any
  Ref<SceneObject> pressed;       // the object whose click handler took the press, if any
};

// Pointer handlers: a component that implements one receives that event when the pointer acts on its
// object or a child that has no handler of the same kind (the nearest object up the hierarchy wins).
// They are called by the EventSystem on the main thread, while it handles a pointer call (at the
// input step, between frames), once per event. A handler may change, activate or destroy objects
// (destruction is deferred as always) but must not call the EventSystem's pointer functions.

// The pointer went down over the object.
class IPointerDown {
 public:
  virtual ~IPointerDown() = default;
  virtual void OnPointerDown(PointerEventData& data) = 0;
};

// The pointer that went down over the object came up (wherever it is now).
class IPointerUp {
 public:
  virtual ~IPointerUp() = default;
  virtual void OnPointerUp(PointerEventData& data) = 0;
};

// The pointer went down and came up over the same object, and no drag elsewhere took the gesture.
class IPointerClick {
 public:
  virtual ~IPointerClick() = default;
  virtual void OnPointerClick(PointerEventData& data) = 0;
};

// The pointer pressed on the object moved past the drag threshold: a drag starts.
class IBeginDrag {
 public:
  virtual ~IBeginDrag() = default;
  virtual void OnBeginDrag(PointerEventData& data) = 0;
};

// Every move of the pointer during a drag.
class IDrag {
 public:
  virtual ~IDrag() = default;
  virtual void OnDrag(PointerEventData& data) = 0;
};

// The drag ended: the pointer came up (position is where; pressPosition where it started).
class IEndDrag {
 public:
  virtual ~IEndDrag() = default;
  virtual void OnEndDrag(PointerEventData& data) = 0;
};

}  // namespace platform::ui
