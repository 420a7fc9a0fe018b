#pragma once

#include <vector>

#include <glm/vec4.hpp>

#include "platform/core/component.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_events.h"

namespace platform::ui {

enum class NavigationDirection { Up, Down, Left, Right };

enum class SelectionTransition {
  None,
  ColorTint,  // the target graphic is tinted by the widget's state
};

// Base of the widgets that react to the player (buttons, toggles, sliders, scrollbars): the
// interactable rule, the pressed and selected states with their tint, and focus navigation.
class Selectable : public Component, public IPointerDown, public IPointerUp {
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;  // tinted by state; empty: the graphic on the same object
  SelectionTransition transition = SelectionTransition::ColorTint;
  // Tints per state, multiplied into the target graphic's colour (red, green, blue, opacity, 0..1).
  glm::vec4 normalColor{1.0f};
  glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  glm::vec4 selectedColor{0.96f, 0.96f, 0.96f, 1.0f};
  glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  bool navigable = true;  // keyboard and gamepad navigation may land here

  ~Selectable() override;

  // Whether the widget reacts now: its own flag and every enclosing canvas group's. The toolkit asks
  // at every press, click, drag, navigation step and once a frame for the tint; subclasses may
  // override it (and may do work on each call), and should include this answer.
  virtual bool IsInteractable() const;

  bool IsPressed() const { return pressed_; }
  bool IsSelected() const;
  // Makes this the event system's selected widget.
  void Select();

  // Focus navigation, called on the selected widget. By default it selects FindSelectable(direction);
  // sliders and scrollbars move their value along their own axis instead.
  virtual void OnMove(NavigationDirection direction);
  // The submit action (keyboard Enter, gamepad A) on the selected widget.
  virtual void OnSubmit() {}
  // The nearest widget in a direction that navigation may land on (EventSystem::InFocusScope, as of
  // the current navigation step), or nullptr.
  Selectable* FindSelectable(NavigationDirection direction) const;
  // Screen-pixel centre of the widget's rectangle; false when it is not laid out.
  bool ScreenCenter(glm::vec2& out) const;

  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;

  // Live selectables, in the order they were enabled.
  static const std::vector<Selectable*>& All();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // Applies the tint of the current state; subclasses that override it call it too.
  void OnLateFrame() override;
  // Whether every enclosing canvas group allows interaction.
  bool GroupsAllowInteraction() const;

 private:
  bool pressed_ = false;
};

}  // namespace platform::ui
