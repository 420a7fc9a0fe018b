#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/scene_object.h"
#include "platform/ui/button.h"

#include "ads/reward_type.h"
#include "menu/base_panel.h"
#include "state/save/game_data.h"

namespace game {

class JetSelectionButton;

// The jet hangar: shows the jets (only those that suit the tapped level when coming from the level
// selection), buys them for cash or by watched videos, and makes a bought jet shown the selected one.
class JetSelection : public BasePanel {
 public:
  static inline platform::Ref<JetSelection> instance;

  std::vector<platform::Ref<JetSelectionButton>> jetButton;  // entry i: catalogue and saved jet i
  std::vector<platform::Ref<platform::SceneObject>> jets;    // the models on the stand, same order
  std::shared_ptr<JetData> jetData;                          // saved record of the jet shown
  int selectedJet_Index = 0;
  platform::Ref<platform::SceneObject> selectJetButtton;
  platform::Ref<platform::SceneObject> playButton;
  platform::Ref<platform::SceneObject> getJetButton;
  platform::Ref<platform::SceneObject> getJetByAdButton;
  int cashInHand = 0;       // cash read for the last purchase check
  int currentSelected = 0;  // index of the jet shown
  // The ad-count button of the shown jet (a RewardedButton), reached through its registered fields
  // rewardType, rewardString, currentads, adsToReward and its operation UpdateCount.
  platform::Ref<platform::Component> buyWithAdBtn;
  platform::Ref<platform::ui::Button> backButton;  // closes the hangar (the panel stack's back)

  void Open() override;
  // Shows jet `index`; a bought jet becomes the saved selected jet, and the save is written.
  void SelectJet(int index);
  // Buys the shown jet for cash, or raises the not-enough-cash event.
  void PurchaseJet();
  // Points the ad-count button and the ad manager at unlocking jet `ItemID` by videos.
  void JetAdData(std::string ItemID, RewardType type);

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroyed() override;

 private:
  std::shared_ptr<JetData> SavedJetOfEntry(std::size_t index) const;
  void RefreshEntries();
  void WireButtons();

  std::vector<std::pair<platform::Ref<platform::ui::Button>, platform::Event<>::Token>> wired_;
};

}  // namespace game
