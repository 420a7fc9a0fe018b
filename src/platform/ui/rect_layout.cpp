/*
 * Places UI rectangles. ComputeFrame resolves anchors, pivot and size against the parent's frame
 * and chains the node's transform onto the parent's screen mapping, so a parent's frame must be
 * computed before its children's. SafePart first trims the parent rectangle where a node asks for
 * it. The pass counter lets a rectangle tell whether its stored frame is current.
 */
#include "platform/ui/rect_layout.h"

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/ui/screen.h"

namespace platform::ui {
namespace {
// Zero means no pass has begun; a rectangle that was never placed carries 0 too, and LaidOut
// rejects it.
std::uint64_t gPass = 0;

// The parent's rectangle less the parts of it that lie in the screen's reserved bands.
LayoutRect SafePart(const LayoutFrame& parent) {
  const ScreenInsets insets = SafeAreaInsets();
  const glm::vec2 screen = ScreenSize();
  const glm::vec4 b = parent.ScreenBounds();
  const float ppu = parent.pixelsPerUnit > 0.0f ? parent.pixelsPerUnit : 1.0f;
  // Only the overlap with a band is cut. A parent starting at y 20 under a 50 pixel top inset
  // loses 30 pixels, which is 15 local units at 2 pixels per unit.
  const float top = std::clamp(insets.top - b.y, 0.0f, b.w) / ppu;
  const float bottom = std::clamp(b.y + b.w - (screen.y - insets.bottom), 0.0f, b.w) / ppu;
  const float left = std::clamp(insets.left - b.x, 0.0f, b.z) / ppu;
  const float right = std::clamp(b.x + b.z - (screen.x - insets.right), 0.0f, b.z) / ppu;
  LayoutRect r = parent.rect;
  r.min += glm::vec2(left, bottom);  // local y is up: the screen's bottom band is the low end
  // Bands on opposite sides can together exceed the parent, so the size stops at zero.
  r.size = glm::max(r.size - glm::vec2(left + right, top + bottom), glm::vec2(0.0f));
  return r;
}

}  // namespace

glm::vec2 LayoutFrame::ToLocal(glm::vec2 screen) const {
  const glm::vec3 p = glm::inverse(toScreen) * glm::vec3(screen, 1.0f);
  return {p.x, p.y};
}

// All four corners are mapped because rotation can make any of them the extreme one, and screen y
// runs opposite to local y.
glm::vec4 LayoutFrame::ScreenBounds() const {
  const glm::vec2 a = ToScreen(rect.min);
  const glm::vec2 b = ToScreen(rect.Max());
  const glm::vec2 c = ToScreen({rect.min.x, rect.Max().y});
  const glm::vec2 d = ToScreen({rect.Max().x, rect.min.y});
  const glm::vec2 lo = glm::min(glm::min(a, b), glm::min(c, d));
  const glm::vec2 hi = glm::max(glm::max(a, b), glm::max(c, d));
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

glm::vec2 RectLayout::AnchoredPosition() const {
  const glm::vec3& p = GetTransform().localPosition;
  return {p.x, p.y};
}

void RectLayout::SetAnchoredPosition(glm::vec2 position) {
  glm::vec3& p = GetTransform().localPosition;
  p.x = position.x;
  p.y = position.y;
}

LayoutFrame RectLayout::ComputeFrame(const LayoutFrame& parentFrame) const {
  LayoutFrame parent = parentFrame;
  if (fitsSafeArea) parent.rect = SafePart(parentFrame);
  const Transform& t = GetTransform();
  const glm::vec2 parentSize = parent.rect.size;
  // With anchors 0 and 1, a parent 200 wide and sizeDelta -20, the width is 180; pivot 0.5 puts
  // the origin at 100, leaving 10 on each side.
  const glm::vec2 size = (anchorMax - anchorMin) * parentSize + sizeDelta;
  const glm::vec2 anchorPoint = parent.rect.min + glm::mix(anchorMin, anchorMax, pivot) * parentSize;
  const glm::vec2 origin = anchorPoint + AnchoredPosition();

  // The transform's rotation and scale, seen from the front (the UI plane is x, y).
  const glm::vec3 ex = t.localRotation * glm::vec3(t.localScale.x, 0.0f, 0.0f);
  const glm::vec3 ey = t.localRotation * glm::vec3(0.0f, t.localScale.y, 0.0f);
  const glm::mat3 toParent(glm::vec3(ex.x, ex.y, 0.0f), glm::vec3(ey.x, ey.y, 0.0f), glm::vec3(origin, 1.0f));

  LayoutFrame f;
  f.rect.min = -pivot * size;
  f.rect.size = size;
  f.toScreen = parent.toScreen * toParent;
  // The first column is one local x unit in pixels, so its length includes every inherited scale
  // and is unaffected by rotation within the plane.
  f.pixelsPerUnit = glm::length(glm::vec2(f.toScreen[0]));
  return f;
}

LayoutRect RectLayout::BoundsInParent(const LayoutRect& parent) const {
  const glm::vec2 size = (anchorMax - anchorMin) * parent.size + sizeDelta;
  const glm::vec2 origin =
      parent.min + glm::mix(anchorMin, anchorMax, pivot) * parent.size + AnchoredPosition();
  const glm::vec2 scale(GetTransform().localScale);
  const glm::vec2 a = origin + (-pivot * size) * scale;
  const glm::vec2 b = origin + ((1.0f - pivot) * size) * scale;
  // A negative scale swaps the two corners, so they are sorted before the size is taken.
  const glm::vec2 lo = glm::min(a, b);
  return {lo, glm::max(a, b) - lo};
}

const RectLayout* FindLayout(const SceneObject& object) {
  return object.GetComponentInParent<RectLayout>();
}

std::uint64_t RectLayout::CurrentPass() {
  return gPass;
}
void RectLayout::BeginPass() {
  ++gPass;
}

}  // namespace platform::ui
