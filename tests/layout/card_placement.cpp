/*
 * Compares each card's screen rectangle with the middle third of the screen, the safe area, the
 * later cards and the controls, collecting a line of text per breach. Rectangles come from layouts
 * computed beforehand. Controls are tested only against cards, not against the centre or each
 * other.
 */
#include "card_placement.h"

#include <sstream>

#include <glm/vec4.hpp>

#include "platform/ui/rect_layout.h"
#include "platform/ui/screen.h"

#include "rect_text.h"

namespace layout {
namespace {

// x, y, width, height in screen pixels, y down.
bool Overlap(glm::vec4 a, glm::vec4 b) {
  // Strict comparisons: rectangles that merely share an edge, such as x 0 to 10 and x 10 to 20, do
  // not overlap.
  return a.x < b.x + b.z && b.x < a.x + a.z && a.y < b.y + b.w && b.y < a.y + a.w;
}

}  // namespace

std::vector<std::string> CheckCards(glm::vec2 screen, const std::vector<Placed>& cards,
                                    const std::vector<const platform::SceneObject*>& controls) {
  std::vector<std::string> faults;
  // Records the fault itself on failure, leaving r unset, so callers must skip the object.
  auto rectOf = [&](const platform::SceneObject& o, glm::vec4& r) {
    const platform::ui::RectLayout* layout = platform::ui::FindLayout(o);
    if (layout && layout->LaidOut()) {
      r = layout->ScreenRect();
      return true;
    }
    faults.push_back(o.Path() + " is shown but was not laid out");
    return false;
  };
  const glm::vec4 centre(screen.x / 3, screen.y / 3, screen.x / 3, screen.y / 3);
  const platform::ui::ScreenInsets in = platform::ui::SafeAreaInsets();
  // Half a pixel of slack for the layout's rounding.
  const glm::vec4 safe(in.left - 0.5f, in.top - 0.5f, screen.x - in.left - in.right + 1,
                       screen.y - in.top - in.bottom + 1);
  for (const Placed& card : cards) {
    glm::vec4 r;
    if (!rectOf(*card.object, r)) continue;
    const std::string name = card.object->Path() + " " + Describe(r);
    if (Overlap(r, centre)) faults.push_back(name + " covers the centre of the view " + Describe(centre));
    // With no insets, an 800 pixel wide screen allows x from -0.5 to 800.5.
    if (r.x < safe.x || r.y < safe.y || r.x + r.z > safe.x + safe.z || r.y + r.w > safe.y + safe.w)
      faults.push_back(name + " leaves the safe area " + Describe(safe));
    for (const Placed& other : cards) {
      // Address order within the vector is index order, so cards 0 and 1 are compared only from
      // card 0.
      if (&other == &card || (card.lesson && other.lesson) || &other < &card) continue;
      glm::vec4 o;
      if (rectOf(*other.object, o) && Overlap(r, o))
        faults.push_back(name + " covers " + other.object->Path());
    }
    for (const platform::SceneObject* control : controls) {
      glm::vec4 o;
      if (rectOf(*control, o) && Overlap(r, o)) faults.push_back(name + " covers " + control->Path());
    }
  }
  return faults;
}

}  // namespace layout
