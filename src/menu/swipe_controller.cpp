/*
 * Turns horizontal swipes into page changes on a sliding strip. A finished drag, whether from a
 * pointer or from Drag, goes through EndDrag, which steps the page or lets the strip settle;
 * PageMove then tweens the strip to targetPos and redraws the indicators once the tween completes.
 * currentPage and targetPos must change together, as neither is recomputed from the other.
 */
#include "menu/swipe_controller.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/tween/tween.h"
#include "platform/ui/screen.h"

namespace game {

namespace tween = platform::tween;

void SwipeController::OnStart() {
  platform::Time::SetTimeScale(1.0f, platform::Time::Steps::Normal);
  currentPage = 1;
  // Page 1 is wherever the scene placed the strip; with a pageStep of x = -800, page 3 lies 1600
  // to its left.
  if (auto* strip = levelPagesRect.Get()) targetPos = strip->GetTransform().localPosition;
  // Integer division drops the fraction: a screen 1000 pixels wide gives 66.
  dragThreshold = static_cast<float>(static_cast<int>(platform::ui::ScreenSize().x) / 15);
  UpdateBar();
  platform::log::Info("-----------Swip swip");
}

void SwipeController::Next() {
  if (currentPage < maxPage) {
    ++currentPage;
    targetPos += pageStep;
    PageMove();
  }
  OnPageChanged.Invoke(currentPage);
}

void SwipeController::Previous() {
  if (currentPage > 1) {
    --currentPage;
    targetPos -= pageStep;
    PageMove();
  }
  OnPageChanged.Invoke(currentPage);
}

void SwipeController::OnEndDrag(platform::ui::PointerEventData& data) {
  EndDrag(data.position.x - data.pressPosition.x);
}

std::string SwipeController::Drag(glm::vec2 deltaPixels) {
  EndDrag(deltaPixels.x);
  return {};
}

void SwipeController::EndDrag(float dx) {
  // The comparison is strict: at a threshold of 66, dx = 70 goes back, -70 goes forward and 66
  // settles.
  if (std::abs(dx) > dragThreshold) {
    if (dx > 0)
      Previous();
    else
      Next();
  } else {
    PageMove();
  }
}

void SwipeController::BarToOpen(int barToOpen) {
  // Indicators are wired in scene data: an index past the configured positions is ignored.
  if (barToOpen < 0 || barToOpen >= static_cast<int>(Pos.size())) {
    platform::log::Error("SwipeController " + Owner().Path() + ": no page position for indicator " +
                         std::to_string(barToOpen));
    return;
  }
  ShowBar(barToOpen);
  // Later swipes add pageStep to this position, so the entries of Pos must match the stepped
  // positions.
  targetPos = Pos[static_cast<std::size_t>(barToOpen)];
  if (auto* strip = levelPagesRect.Get())
    tween::LocalMove(strip->GetTransform(), targetPos, tweenTime).SetEase(tweenType).ReplaceOthers();
  currentPage = barToOpen + 1;
}

void SwipeController::PageMove() {
  auto* strip = levelPagesRect.Get();
  if (!strip) {
    UpdateBar();
    return;
  }
  // The controller may be gone when the tween completes, so the callback holds a Ref and checks
  // it.
  platform::Ref<SwipeController> self(this);
  // The newest move owns the strip, so a quick second swipe never races an older tween.
  tween::LocalMove(strip->GetTransform(), targetPos, tweenTime)
      .SetEase(tweenType)
      .ReplaceOthers()
      .OnComplete([self] {
        if (auto* s = self.Get()) s->UpdateBar();
      });
}

void SwipeController::UpdateBar() {
  ShowBar(currentPage - 1);
}

void SwipeController::ShowBar(int openIndex) {
  for (std::size_t i = 0; i < barImage.size(); ++i) {
    auto* image = barImage[i].Get();
    if (!image) continue;
    const bool open = static_cast<int>(i) == openIndex;
    image->sprite = open ? barOpen : barClosed;
    image->color = open ? barOpenColor : barClosedColor;
  }
}

}  // namespace game
