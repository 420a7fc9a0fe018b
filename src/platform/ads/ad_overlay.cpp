/*
 * Builds the simulator's ads from plain UI objects and keeps the game's controls clear of its
 * banners. Both builders lay out widgets through the same small helpers and return Refs, leaving
 * later hiding and destruction to the caller. Each strip is also recorded in a process-wide list,
 * which StripInsets turns into bands to keep free along the screen edges. Full-screen overlays are
 * not recorded.
 */
#include "platform/ads/ad_overlay.h"

#include <algorithm>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image_view.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/screen.h"

namespace platform::ads {
namespace {

// Anchor and pivot are the same point, so the offset runs from that point of the parent to the
// same point of the widget. Close, with {1, 1} and {-40, -40}, sits 40 units in from the top right
// corner.
ui::RectLayout* Place(SceneObject& o, glm::vec2 anchor, glm::vec2 size, glm::vec2 offset) {
  auto* r = o.AddComponent<ui::RectLayout>();
  r->anchorMin = r->anchorMax = r->pivot = anchor;
  r->sizeDelta = size;
  r->SetAnchoredPosition(offset);
  return r;
}

ui::Text* Label(SceneObject& o, const std::string& text, int size) {
  auto* t = o.AddComponent<ui::Text>();
  t->text = text;
  t->fontSize = size;
  t->alignment = ui::TextAnchor::MiddleCenter;
  // Labels lie on top of buttons and must not take the tap meant for them.
  t->raycastTarget = false;
  return t;
}

void MakeButton(SceneObject& o, glm::vec4 color, const std::string& text, std::function<void()> onClick) {
  o.AddComponent<ui::ImageView>()->color = color;
  auto* b = o.AddComponent<ui::Button>();
  b->onClick.AddListener(std::move(onClick));
  Label(o.CreateChild("Label"), text, 28);
}

glm::vec2 Anchor(AdPosition p) {
  switch (p) {
    case AdPosition::Top:
      return {0.5f, 1.0f};
    case AdPosition::Bottom:
      return {0.5f, 0.0f};
    case AdPosition::TopLeft:
      return {0.0f, 1.0f};
    case AdPosition::TopRight:
      return {1.0f, 1.0f};
    case AdPosition::BottomLeft:
      return {0.0f, 0.0f};
    case AdPosition::BottomRight:
      return {1.0f, 0.0f};
    case AdPosition::Center:
      break;
  }
  // Center lands here, as would a value outside the enum.
  return {0.5f, 0.5f};
}

// The strips built, for the safe area: a strip keeps its edge of the screen clear of the game's
// controls while it shows.
struct StripSlot {
  Ref<SceneObject> root;
  AdSize size;
  AdPosition position;
};
std::vector<StripSlot>& Strips() {
  static std::vector<StripSlot> strips;
  return strips;
}

ui::ScreenInsets StripInsets(glm::vec2 screen) {
  ui::ScreenInsets insets;
  for (const StripSlot& slot : Strips()) {
    const SceneObject* root = slot.root.Get();
    const ui::Canvas* canvas = root ? root->GetComponent<ui::Canvas>() : nullptr;
    if (!canvas || !root->ActiveInHierarchy()) continue;  // hidden banners keep nothing
    // On a 1920x1080 screen the 960x540 reference gives a scale of 2. A 320x50 banner is then
    // 640x100 pixels, 0.33 of the width against 0.09 of the height, so in a corner it takes a 100
    // pixel top or bottom band. A 300x250 rectangle is 600x500, 0.31 against 0.46, and takes a 600
    // pixel side band.
    const float scale = canvas->ScaleFor(screen);
    const glm::vec2 px =
        glm::vec2(static_cast<float>(slot.size.width), static_cast<float>(slot.size.height)) * scale;
    // A corner strip keeps whichever band costs the game less of the screen: a banner the top or
    // bottom, a tall rectangle on a wide screen its side.
    const bool side = px.x / screen.x < px.y / screen.y;
    const bool top = slot.position == AdPosition::Top || slot.position == AdPosition::TopLeft ||
                     slot.position == AdPosition::TopRight;
    const bool left = slot.position == AdPosition::TopLeft || slot.position == AdPosition::BottomLeft;
    // Center passes this test too; the next check drops it before corner is used.
    const bool corner = slot.position != AdPosition::Top && slot.position != AdPosition::Bottom;
    if (slot.position == AdPosition::Center) continue;  // over the middle: nothing can make room for it
    if (corner && side) {
      float& band = left ? insets.left : insets.right;
      // Strips on one edge share its band, so the largest counts and sizes are not added up.
      band = std::max(band, px.x);
    } else {
      float& band = top ? insets.top : insets.bottom;
      band = std::max(band, px.y);
    }
  }
  return insets;
}

}  // namespace

Overlay BuildOverlay(Scene& scene, const std::string& title, std::function<void()> onClose,
                     std::function<void()> onClick) {
  SceneObject& root = scene.CreateObject("AdOverlay");
  auto* canvas = root.AddComponent<ui::Canvas>();
  canvas->sortOrder = kOverlaySortOrder;
  // The backdrop is a raycast target, so the game behind the ad takes no taps while it shows.
  SceneObject& backdrop = root.CreateChild("Backdrop");
  backdrop.AddComponent<ui::ImageView>()->color = {0.04f, 0.06f, 0.12f, 0.94f};
  SceneObject& titleObject = backdrop.CreateChild("Title");
  Place(titleObject, {0.5f, 0.5f}, {1400, 160}, {0, 220});
  Label(titleObject, title, 64);
  SceneObject& countdownObject = backdrop.CreateChild("Countdown");
  Place(countdownObject, {0.5f, 0.5f}, {1000, 80}, {0, 60});
  Overlay out;
  out.root = &root;
  // Starts empty; the caller writes the text through the returned Ref.
  out.countdown = Label(countdownObject, "", 40);
  SceneObject& action = backdrop.CreateChild("Install");
  Place(action, {0.5f, 0.5f}, {420, 110}, {0, -140});
  MakeButton(action, {0.37f, 0.82f, 0.77f, 1.0f}, "Learn more", std::move(onClick));
  SceneObject& close = backdrop.CreateChild("Close");
  Place(close, {1.0f, 1.0f}, {120, 120}, {-40, -40});
  MakeButton(close, {0.9f, 0.9f, 0.9f, 0.9f}, "X", std::move(onClose));
  return out;
}

Ref<SceneObject> BuildStrip(Scene& scene, AdSize size, AdPosition position, const std::string& label,
                            std::function<void()> onClick) {
  SceneObject& root = scene.CreateObject("AdStrip");
  auto* canvas = root.AddComponent<ui::Canvas>();
  canvas->sortOrder = kStripSortOrder;
  canvas->scaleMode = ui::CanvasScaleMode::ScaleWithScreenSize;
  canvas->referenceResolution = {960.0f, 540.0f};  // banner sizes are density-independent pixels
  SceneObject& strip = root.CreateChild("Strip");
  // With no offset the strip touches its edge, which is why StripInsets can take the strip's own
  // size as the band.
  Place(strip, Anchor(position), {static_cast<float>(size.width), static_cast<float>(size.height)}, {0, 0});
  strip.AddComponent<ui::ImageView>()->color = {0.95f, 0.78f, 0.25f, 1.0f};
  strip.AddComponent<ui::Button>()->onClick.AddListener(std::move(onClick));
  // Height picks the font: the 250 high rectangle gets 22, the 50 high banner 14.
  Label(strip.CreateChild("Label"), label, size.height >= 100 ? 22 : 14)->color = {0.1f, 0.1f, 0.1f, 1.0f};
  // Entries whose root is gone are dropped before the new one goes in, so the list does not grow
  // with every banner replaced. Until then StripInsets skips them.
  std::erase_if(Strips(), [](const StripSlot& s) { return !s.root; });
  Strips().push_back({&root, size, position});
  // StripInsets works from the current state each time it runs, so showing or hiding a strip later
  // needs no new call here.
  ui::SetSafeAreaSource(&StripInsets);
  return &root;
}

}  // namespace platform::ads
