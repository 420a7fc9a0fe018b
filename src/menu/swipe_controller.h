#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/app/draggable.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/tween/ease.h"
#include "platform/ui/image_view.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/rect_layout.h"

namespace game {

// The level selection's paging strip: a swipe past the threshold turns one page, a shorter one
// settles the strip back; the page bar shows which page is up.
class SwipeController : public platform::Component,
                        public platform::ui::IEndDrag,
                        public platform::Draggable {
 public:
  // Raised with the 1-based page after every Next and Previous (also when the page did not change),
  // on the main thread. Listeners subscribe while enabled; they must not destroy the strip at once.
  static inline platform::Event<int> OnPageChanged;

  int maxPage = 1;
  int currentPage = 1;
  glm::vec3 targetPos{0.0f};
  glm::vec3 pageStep{0.0f};
  platform::Ref<platform::ui::RectLayout> levelPagesRect;
  float tweenTime = 0.5f;
  platform::tween::Ease tweenType = platform::tween::Ease::OutCubic;
  float dragThreshold = 0.0f;  // pixels
  std::vector<platform::Ref<platform::ui::ImageView>> barImage;
  std::string barClosed;  // sprite names; empty draws a plain rectangle
  std::string barOpen;
  // No sprites ship with the game yet, so the indicators also tell open from closed by colour.
  glm::vec4 barClosedColor{1.0f, 1.0f, 1.0f, 0.35f};
  glm::vec4 barOpenColor{1.0f, 1.0f, 1.0f, 1.0f};
  std::vector<glm::vec3> Pos;

  void Next();
  void Previous();
  void BarToOpen(int barToOpen);
  void OnEndDrag(platform::ui::PointerEventData& data) override;
  // The console's drag: a whole swipe of deltaPixels.x to the right.
  std::string Drag(glm::vec2 deltaPixels) override;

 protected:
  void OnStart() override;

 private:
  // Ends a drag that moved the finger `dx` pixels to the right.
  void EndDrag(float dx);
  void PageMove();
  void UpdateBar();
  void ShowBar(int openIndex);
};

}  // namespace game
