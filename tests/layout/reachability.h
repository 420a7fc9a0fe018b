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

// The object's path from its root, as the console and FindObject name it.
std::string PathOf(const platform::SceneObject& o);

// One line per fault found among the widgets under `roots`, naming the widget and what covers it.
std::vector<std::string> UnreachableControls(platform::ui::UiSystem& ui, glm::vec2 screen,
                                             const std::vector<const platform::SceneObject*>& roots);

// How many interactable widgets under `roots` were looked at by the last call (so a panel whose
// controls all vanished does not pass unnoticed).
int ControlsChecked();

}  // namespace layout
