/*
 * Announces an unlocked item while the reward panel behind is faded out. OnEnable enters the
 * pop-up in the shared list open_ and starts the fade, and OnDisable fades the panel back once
 * that list is empty. SetupUnlockRewardPanel fills in the item and starts the wait that reveals
 * the close button.
 */
#include "rewards/unlock_reward_panel.h"

#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/tween/tween.h"

#include "rewards/reward_panel.h"

namespace game {

using platform::ui::CanvasGroup;

namespace {

float Alpha(const CanvasGroup& g) {
  return g.alpha;
}
void SetAlpha(CanvasGroup& g, float a) {
  g.alpha = a;
}

}  // namespace

void UnlockRewardPanel::OnEnable() {
  // Removing this pop-up before adding it keeps a repeated enable from listing it twice.
  std::erase_if(open_, [this](const auto& r) { return !r || r.Get() == this; });
  open_.emplace_back(this);
  rewardPanel = platform::World::Current().FindObjectOfType<RewardPanel>();
  dimmed_ = rewardPanel ? rewardPanel->Owner().GetComponentInChildren<CanvasGroup>(true) : nullptr;
  if (CanvasGroup* g = dimmed_.Get())
    platform::tween::To<CanvasGroup, float>(*g, &Alpha, &SetAlpha, 0.0f, 0.3f);
}

void UnlockRewardPanel::OnDisable() {
  // Dead and disabled entries go too, since one left behind would keep the reward panel at alpha
  // 0.
  std::erase_if(open_, [this](const auto& r) { return !r || r.Get() == this || !r->IsActiveAndEnabled(); });
  if (!open_.empty()) return;
  if (CanvasGroup* g = dimmed_.Get())
    platform::tween::To<CanvasGroup, float>(*g, &Alpha, &SetAlpha, 1.0f, 0.3f);
}

void UnlockRewardPanel::SetupUnlockRewardPanel(const Item& item) {
  if (platform::ui::ImageView* icon = rewardIcon.Get()) icon->sprite = item.icon;
  if (platform::ui::Text* name = rewardName.Get()) name->text = item.itemID;
  // Starts at 0.7 so that the tween to 1 makes the pop-up spring open.
  GetTransform().localScale = glm::vec3(0.7f);
  platform::tween::Scale(GetTransform(), 1.0f, 0.3f).SetEase(platform::tween::Ease::OutBack);
  StartSequence(CloseLater());
}

platform::Sequence UnlockRewardPanel::CloseLater() {
  co_await platform::Wait(2.0f);
  ShowClose();
}

void UnlockRewardPanel::ShowClose() {
  if (platform::ui::Button* b = button.Get()) b->Owner().SetActive(true);
}

void UnlockRewardPanel::EndPanel() {
  platform::Destroy(Owner());
}

}  // namespace game
