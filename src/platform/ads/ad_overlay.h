#pragma once

#include <functional>
#include <string>

#include "platform/ads/ad_types.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/ui/text.h"

// The simulator's house ads, built from UI widgets in the persistent scene so that they are drawn
// over every game canvas and take the pointer first.
namespace platform::ads {

constexpr int kOverlaySortOrder = 32000;  // full-screen ads: above everything
constexpr int kStripSortOrder = 31000;    // banners: above the game, below a full-screen ad

struct Overlay {
  Ref<SceneObject> root;
  Ref<ui::Text> countdown;  // "Reward in 12 s", then what to do next
};

// A full-screen house ad: a dim backdrop that swallows taps, a title, a countdown, a call to action
// (`onClick`) and a close control (`onClose`).
Overlay BuildOverlay(Scene& scene, const std::string& title, std::function<void()> onClose,
                     std::function<void()> onClick);

// A labelled strip of `size` at `position`; tapping it calls `onClick`.
Ref<SceneObject> BuildStrip(Scene& scene, AdSize size, AdPosition position, const std::string& label,
                            std::function<void()> onClick);

}  // namespace platform::ads
