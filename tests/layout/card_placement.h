#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/scene_object.h"

// Where the HUD's cards (the checkpoint pointer, the lesson boxes and their arrows) may lie: clear of
// the centre of the view, where the next ring is seen, inside the safe area, and over no other HUD
// element. The centre is the middle third of the screen's width and of its height.
namespace layout {

struct Placed {
  const platform::SceneObject* object;
  bool lesson;  // lesson boxes share one place and show one at a time: they may cover each other
};
// One line per fault, naming the card and what it covers. Every object must be laid out.
std::vector<std::string> CheckCards(glm::vec2 screen, const std::vector<Placed>& cards,
                                    const std::vector<const platform::SceneObject*>& controls);

}  // namespace layout
