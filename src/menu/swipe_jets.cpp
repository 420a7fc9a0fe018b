/*
 * Spreads one snap point per child evenly over 0..1. While the pointer is down it records the
 * scrollbar's value; afterwards it eases the bar to the point whose band holds that value. The
 * same band test picks the child that grows.
 */
#include "menu/swipe_jets.h"

#include "platform/input/input.h"
#include "platform/ui/scrollbar.h"

namespace game {

void SwipeJets::OnFrame() {
  const std::size_t n = Owner().ChildCount();
  // One entry (or none) has nothing to snap between; 1 / (n - 1) would divide by zero.
  if (n < 2) return;
  // Five children give d = 0.25 and points 0, 0.25, 0.5, 0.75 and 1, each with a band of 0.125
  // either side.
  const float d = 1.0f / static_cast<float>(n - 1);
  pos.resize(n);
  for (std::size_t i = 0; i < n; ++i)
    pos[i] = d * static_cast<float>(i);

  platform::ui::Scrollbar* bar = nullptr;
  if (auto* o = scrollBar.Get()) bar = o->GetComponent<platform::ui::Scrollbar>();

  if (platform::input::Input::PointerPressed()) {
    if (bar) scroll_pos = bar->Value();
  } else if (bar) {
    for (std::size_t i = 0; i < n; ++i)
      if (scroll_pos < pos[i] + d / 2 && scroll_pos > pos[i] - d / 2)
        bar->SetValue(bar->Value() + (pos[i] - bar->Value()) * kEase);
  }

  for (std::size_t i = 0; i < n; ++i) {
    if (!(scroll_pos < pos[i] + d / 2 && scroll_pos > pos[i] - d / 2)) continue;
    for (std::size_t j = 0; j < n; ++j) {
      glm::vec3& s = Owner().Child(j)->GetTransform().localScale;
      const float goal = j == i ? 1.0f : kSmallScale;
      s.x += (goal - s.x) * kEase;
      s.y += (goal - s.y) * kEase;
      s.z = 0.0f;
    }
  }
}

}  // namespace game
