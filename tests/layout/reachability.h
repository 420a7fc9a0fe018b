#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/scene_object.h"
#include "platform/ui/ui_system.h"

// Whether a player can press every control shown under some panels: each interactable widget's
// rectangle lies on screen, and a tap at its centre, and at most of its area, reaches the widget
// itself rather than anything drawn over it (another canvas, a sibling, the ad banner). A widget
// clipped out by its scroll view's mask is not shown and is left out.
namespace layout {

struct Report {
  std::vector<std::string> faults;  // one line each, naming the widget and what covers it
  int checked = 0;                  // widgets looked at: a panel whose controls all vanished shows 0
};
Report CheckControls(platform::ui::UiSystem& ui, glm::vec2 screen,
                     const std::vector<const platform::SceneObject*>& roots);

}  // namespace layout
