/*
 * Creates reward panels under the overlay's own object and hands each one its reward.
 * ShowRewardByID looks the id up in the catalogue and continues in ShowReward, and whatever is
 * missing on the way ends the call with no panel shown.
 */
#include "rewards/persistence_canvas.h"

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/single_instance.h"
#include "platform/core/world.h"
#include "platform/data/scene_loader.h"

#include "rewards/reward_panel.h"

namespace game {

void PersistenceCanvas::OnCreate() {
  if (!platform::ClaimInstance(Instance, this)) return;
}

void PersistenceCanvas::OnDestroyed() {
  platform::ReleaseInstance(Instance, this);
}

void PersistenceCanvas::ShowRewardByID(const std::string& rewardId) {
  const RuntimeResources* catalogue = RuntimeResources::Instance();
  const Rewards* reward = catalogue ? catalogue->GetRewardByID(rewardId) : nullptr;
  if (!reward) {
    // A missing catalogue is not logged here; only an unknown id is.
    if (catalogue)
      platform::log::Error("PersistenceCanvas: the catalogue has no reward \"" + rewardId + "\"");
    return;
  }
  ShowReward(reward);
}

void PersistenceCanvas::ShowReward(const Rewards* reward) {
  if (!reward) return;
  platform::SceneObject* panel = platform::Instantiate(kRewardPanelTemplate, &Owner());
  if (!panel) return;  // the broken template was reported by Instantiate
  // Overrides the position and scale that came with the template.
  panel->GetTransform().localPosition = glm::vec3(0.0f);
  panel->GetTransform().localScale = glm::vec3(1.0f);
  RewardPanel* rp = panel->GetComponent<RewardPanel>();
  if (!rp) {
    platform::log::Error(std::string("template ") + kRewardPanelTemplate + ": has no RewardPanel component");
    // Without the component nothing could fill the panel, so the instance is not left on screen.
    platform::Destroy(*panel);
    return;
  }
  rp->SetupReward(*reward);
}

}  // namespace game
