#include "reachability.h"

#include <algorithm>
#include <sstream>

#include "platform/ui/canvas.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/selectable.h"

#include "rect_text.h"

namespace layout {
namespace {

using platform::SceneObject;
using platform::ui::Selectable;

// The widget a tap on `hit` reaches: the nearest enabled selectable at or above it.
const Selectable* Receiver(const SceneObject* hit) {
  for (const SceneObject* p = hit; p; p = p->Parent())
    if (const Selectable* s = p->GetComponent<Selectable>(); s && s->Enabled()) return s;
  return nullptr;
}

// The outermost canvas above an object: what decides the order it is drawn and hit in.
const SceneObject* RootCanvas(const SceneObject* o) {
  const SceneObject* root = nullptr;
  for (const SceneObject* p = o; p; p = p->Parent())
    if (p->GetComponent<platform::ui::Canvas>()) root = p;
  return root;
}

// x, y, width, height (screen pixels, y down) of the intersection of two rectangles; width or
// height 0 when they do not meet.
glm::vec4 Intersect(glm::vec4 a, glm::vec4 b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.z, b.x + b.z), y1 = std::min(a.y + a.w, b.y + b.w);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

Report CheckControls(platform::ui::UiSystem& ui, glm::vec2 screen,
                     const std::vector<const SceneObject*>& roots) {
  Report report;
  std::vector<std::string>& faults = report.faults;
  ui.Layout();
  // Copied: a raycast lays out again but adds or removes no widget.
  const std::vector<Selectable*> all = Selectable::All();
  for (const Selectable* s : all) {
    const SceneObject& o = s->Owner();
    if (!s->IsActiveAndEnabled() || !s->IsInteractable()) continue;
    if (std::none_of(roots.begin(), roots.end(), [&](const SceneObject* r) { return o.IsDescendantOf(*r); }))
      continue;
    const std::string name = o.Path();
    const platform::ui::RectLayout* layout = platform::ui::FindLayout(o);
    if (!layout || !layout->LaidOut()) {
      faults.push_back(name + " is shown but was not laid out");
      continue;
    }
    glm::vec4 rect = layout->ScreenRect();
    const glm::vec2 centre(rect.x + rect.z / 2, rect.y + rect.w / 2);
    // A scroll view's mask: what lies outside it is scrolled away, not covered.
    bool scrolledAway = false;
    for (const SceneObject* p = o.Parent(); p && !scrolledAway; p = p->Parent()) {
      const auto* mask = p->GetComponent<platform::ui::RectMask>();
      const platform::ui::RectLayout* ml = mask && mask->Enabled() ? platform::ui::FindLayout(*p) : nullptr;
      if (!ml) continue;
      const glm::vec4 m = ml->ScreenRect();
      scrolledAway = centre.x < m.x || centre.x > m.x + m.z || centre.y < m.y || centre.y > m.y + m.w;
      rect = Intersect(rect, m);
    }
    if (scrolledAway) continue;
    ++report.checked;
    const glm::vec4 onScreen = Intersect(rect, {0, 0, screen.x, screen.y});
    if (onScreen.z * onScreen.w < 0.99f * rect.z * rect.w) {
      faults.push_back(name + " " + Describe(rect) + " lies partly off the screen");
      continue;
    }
    const platform::ui::UiSystem::Hit atCentre = ui.Raycast(centre);
    if (Receiver(atCentre.object) != s) {
      faults.push_back(name + " " + Describe(rect) + ": its centre is covered by " +
                       (atCentre.object ? atCentre.object->Path() : std::string("nothing that takes a tap")));
      continue;
    }
    // Most of its area, and none of it under another canvas: a grid of points over the rectangle,
    // each at the middle of its cell.
    constexpr int kGrid = 6;
    int reached = 0;
    std::string cover, otherCanvas;
    for (int i = 0; i < kGrid; ++i)
      for (int j = 0; j < kGrid; ++j) {
        const glm::vec2 p(rect.x + rect.z * (i + 0.5f) / kGrid, rect.y + rect.w * (j + 0.5f) / kGrid);
        const platform::ui::UiSystem::Hit h = ui.Raycast(p);
        if (Receiver(h.object) == s) {
          ++reached;
          continue;
        }
        const std::string what = h.object ? h.object->Path() : std::string("nothing that takes a tap");
        if (cover.empty()) cover = what;
        if (otherCanvas.empty() && h.object && RootCanvas(h.object) != RootCanvas(&o)) otherCanvas = what;
      }
    const int coveredPercent = 100 - reached * 100 / (kGrid * kGrid);
    if (!otherCanvas.empty())
      faults.push_back(name + " " + Describe(rect) + ": " + std::to_string(coveredPercent) +
                       "% of it is covered, part by " + otherCanvas);
    else if (reached * 4 < kGrid * kGrid * 3)
      faults.push_back(name + " " + Describe(rect) + ": " + std::to_string(coveredPercent) +
                       "% of it is covered by " + cover);
  }
  return report;
}

}  // namespace layout
