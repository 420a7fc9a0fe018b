/*
 * Presents a reward as a timed sequence: pop-ups for the non-consumable items, one after another,
 * then the items in the panel's slots, then the continue button. Present waits on the unlockReward
 * flag while the pop-ups run; closing one calls ShowUnlockItem again, which lowers the flag once
 * the queue is empty. The reward is copied first, as the sequence goes on reading it after
 * SetupReward has returned.
 */
#include "rewards/reward_panel.h"

#include <algorithm>
#include <string>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/data/scene_loader.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

#include "rewards/persistence_canvas.h"
#include "rewards/unlock_reward_panel.h"

namespace game {

using platform::SceneObject;

void RewardPanel::SetupReward(const Rewards& reward) {
  reward_ = reward;
  unlockableItemList.clear();
  unlockReward = false;
  StartSequence(Present());
}

platform::Sequence RewardPanel::Present() {
  co_await platform::Wait(1.3f);
  for (const Item& item : reward_.rewardItems)
    if (!item.cunsumable) unlockableItemList.push_back(item);
  if (!unlockableItemList.empty()) {
    // Raised before the first pop-up: if none can be built, ShowUnlockItem empties the queue and
    // lowers the flag at once, and raising it afterwards would make the wait endless.
    unlockReward = true;
    ShowUnlockItem();
  }
  // A named awaiter: the predicate lives in it, not as a temporary kept across the suspension.
  platform::WaitUntil unlocked([this] { return !unlockReward; });
  co_await unlocked;

  const std::size_t count = reward_.rewardItems.size();
  const std::size_t fits = std::min(count, rewards.size());
  if (fits < count)
    platform::log::Error("template " + std::string(PersistenceCanvas::kRewardPanelTemplate) + ": reward \"" +
                         reward_.rewardId + "\" has " + std::to_string(count) + " items but the panel has " +
                         std::to_string(rewards.size()) + " slots; showing the first " +
                         std::to_string(fits));
  for (std::size_t i = 0; i < fits; ++i) {
    ListItem(i, reward_.rewardItems[i]);
    // With three items the waits come to 1.3 + 3 x 0.3 + 0.5 = 2.7, besides the time the pop-ups
    // stay open.
    co_await platform::Wait(0.3f);
  }
  co_await platform::Wait(0.5f);
  if (SceneObject* c = continueBtnb.Get()) c->SetActive(true);
}

void RewardPanel::ListItem(std::size_t index, const Item& item) {
  SceneObject* slot = rewards[index].Get();
  if (!slot) return;
  slot->SetActive(true);
  std::vector<platform::ui::Text*> labels;
  slot->GetComponentsInChildren(labels, true);
  const bool amount = item.cunsumable;
  // A consumable "gold" of 50 reads "+50" and "+gold"; a non-consumable "hat" reads "Unlocked" and
  // "hat".
  if (labels.size() > 0) labels[0]->text = amount ? "+" + std::to_string(item.rewardAmount) : "Unlocked";
  if (labels.size() > 1) labels[1]->text = amount ? "+" + item.itemID : item.itemID;
  if (index < rewardImgs.size())
    if (platform::ui::ImageView* img = rewardImgs[index].Get()) img->sprite = item.icon;
  // Each item pops in rather than just appearing.
  slot->GetTransform().localScale = glm::vec3(0.6f);
  platform::tween::Scale(slot->GetTransform(), 1.0f, 0.25f).SetEase(platform::tween::Ease::OutBack);
}

void RewardPanel::ShowUnlockItem() {
  if (unlockableItemList.empty()) {
    unlockReward = false;
    return;
  }
  // Copied and removed before the pop-up is built, so a failure below moves on to the next item
  // and the recursion ends with the queue.
  const Item item = unlockableItemList.front();
  unlockableItemList.pop_front();

  PersistenceCanvas* canvas = PersistenceCanvas::Instance.Get();
  SceneObject* parent = canvas ? &canvas->Owner() : Owner().Parent();
  SceneObject* popup = platform::Instantiate(kUnlockPanelTemplate, parent);
  UnlockRewardPanel* panel = popup ? popup->GetComponent<UnlockRewardPanel>() : nullptr;
  // Null covers a template that gave no object, one without an UnlockRewardPanel and one without a
  // button.
  platform::ui::Button* close = panel ? panel->button.Get() : nullptr;
  if (!close) {
    // Without a close control the unlock phase would never end: skip to the next item.
    if (popup) {
      platform::log::Error(std::string("template ") + kUnlockPanelTemplate +
                           ": needs an UnlockRewardPanel with a close button");
      platform::Destroy(*popup);
    }
    ShowUnlockItem();
    return;
  }
  popup->GetTransform().localPosition = glm::vec3(0.0f);
  popup->GetTransform().localScale = glm::vec3(1.0f);
  panel->SetupUnlockRewardPanel(item);
  // The pop-up is not a child of this panel and may outlive it, so the listener holds a Ref and
  // checks it instead of keeping a bare pointer.
  platform::Ref<RewardPanel> self(this);
  // One pop-up closes once, even if its button is pressed again before it is gone.
  close->onClick.AddListener([self, fired = false]() mutable {
    if (fired) return;
    fired = true;
    if (RewardPanel* p = self.Get()) p->ShowUnlockItem();
  });
}

void RewardPanel::EndPanel() {
  platform::Destroy(Owner());
}

}  // namespace game
