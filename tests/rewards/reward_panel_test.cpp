/*
 * Plays the reward panel through on the fixture's clock and checks what is on screen at each
 * moment. A panel opens under the overlay canvas, first shows a pop-up for each unlocked item,
 * then fills its list slot by slot and at last offers the continue button. The list starts 1.3 s
 * after opening when there are no pop-ups, and a further item follows every 0.3 s. The checks sit
 * just before or after those moments, so a change to the panel's timing has to be carried over
 * here. Closing takes effect by the next frame.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"

#include "rewards_fixture.h"
#include "state/runtime_resources.h"

namespace {

using game::Item;
using game::Rewards;

class RewardPanelTest : public RewardsFixture {
 protected:
  static std::vector<std::string> Labels(platform::SceneObject& slot) {
    std::vector<platform::ui::Text*> texts;
    slot.GetComponentsInChildren(texts, true);
    std::vector<std::string> out;
    for (auto* t : texts)
      out.push_back(t->text);
    return out;
  }
  void Show(std::vector<Item> items) {
    Rewards r;  // a temporary: the panel keeps its own copy
    r.rewardId = "Test";
    r.rewardItems = std::move(items);
    overlay->ShowReward(&r);
  }
};

// The items are due at 1.3, 1.6 and 1.9 s, and the button at 1.9 + 0.3 + 0.5 = 2.7 s. The waits
// add up to 1.28, 1.33, 1.63, 1.93 and 2.73 s.
TEST_F(RewardPanelTest, ConsumablesAreListedInOrderThenContinueAppears) {
  Show({Cash("cash", 1500), Cash("gold", 20), Cash("fule", 3)});
  game::RewardPanel* panel = Panel();
  ASSERT_NE(panel, nullptr);
  // The panel hangs directly below the object that carries the overlay.
  EXPECT_EQ(&panel->Owner().Parent()->GetComponent<game::PersistenceCanvas>()->Owner(), &overlay->Owner());

  Seconds(1.28f);
  EXPECT_EQ(ActiveSlots(), 0);
  Seconds(0.05f);  // 1.3 s: the first item
  EXPECT_EQ(ActiveSlots(), 1);
  EXPECT_EQ(Labels(*panel->rewards[0]), (std::vector<std::string>{"+1500", "+cash"}));
  EXPECT_EQ(panel->rewardImgs[0]->sprite, "reward_cash");
  Seconds(0.3f);
  EXPECT_EQ(ActiveSlots(), 2);
  Seconds(0.3f);
  EXPECT_EQ(ActiveSlots(), 3);
  EXPECT_EQ(Labels(*panel->rewards[2]), (std::vector<std::string>{"+3", "+fule"}));
  EXPECT_EQ(Popup(), nullptr);
  EXPECT_FALSE(panel->continueBtnb->ActiveSelf());
  Seconds(0.8f);  // the last item's 0.3 s plus 0.5 s
  EXPECT_TRUE(panel->continueBtnb->ActiveSelf());

  ASSERT_TRUE(panel->continueBtnb->GetComponent<platform::ui::Button>()->Press());
  Frames(1);
  EXPECT_EQ(Panel(), nullptr);
}

TEST_F(RewardPanelTest, UnlockPopupsComeFirstOneAfterAnother) {
  Show({Cash("cash", 500), Jet("Kestrel"), Jet("Falcon")});
  game::RewardPanel* panel = Panel();
  platform::ui::CanvasGroup* dim = panel->Owner().GetComponent<platform::ui::CanvasGroup>();
  Seconds(1.4f);
  game::UnlockRewardPanel* first = Popup();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->rewardName->text, "Kestrel");
  EXPECT_EQ(first->rewardIcon->sprite, "jet_Kestrel");
  // The button stays hidden at first, so the pop-up can't be dismissed as soon as it appears.
  EXPECT_FALSE(first->button->Owner().ActiveSelf());
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(dim->alpha, 0.0f);  // the list dims behind the pop-up
  Seconds(1.6f);
  EXPECT_TRUE(first->button->Owner().ActiveSelf());  // 2 s after it came up

  ASSERT_TRUE(first->button->Press());
  first->button->Press();  // a second press before it is gone changes nothing
  Frames(1);
  game::UnlockRewardPanel* second = Popup();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->rewardName->text, "Falcon");
  // An item leaves this list when its pop-up opens, so the list is already empty while the last
  // one is still showing.
  EXPECT_TRUE(panel->unlockableItemList.empty());
  Seconds(0.5f);
  EXPECT_EQ(ActiveSlots(), 0);  // the list waits for the last pop-up
  EXPECT_FLOAT_EQ(dim->alpha, 0.0f);

  Seconds(1.6f);
  ASSERT_TRUE(second->button->Press());
  // With the last pop-up dismissed the panel fades back in and the list runs at its usual pace,
  // which makes two slots by now and the third within the next 0.6 s.
  Seconds(0.4f);
  EXPECT_EQ(Popup(), nullptr);
  EXPECT_FLOAT_EQ(dim->alpha, 1.0f);
  EXPECT_EQ(ActiveSlots(), 2);
  Seconds(0.6f);
  // Jets are listed too, after their pop-ups. They keep their place in the reward, so the cash
  // before them puts them in slots 1 and 2.
  EXPECT_EQ(Labels(*panel->rewards[1]), (std::vector<std::string>{"Unlocked", "Kestrel"}));
  EXPECT_EQ(Labels(*panel->rewards[2]), (std::vector<std::string>{"Unlocked", "Falcon"}));
}

TEST_F(RewardPanelTest, EmptyRewardsAndOversizedRewards) {
  // Neither a null reward nor an unknown name opens a panel; the unknown name is also logged as an
  // error.
  overlay->ShowReward(nullptr);
  {
    platform::log::Capture log;
    overlay->ShowRewardByID("NoSuchReward");
    EXPECT_TRUE(log.Contains(platform::log::Level::Error, "no reward \"NoSuchReward\""));
  }
  Frames(1);
  EXPECT_EQ(Panel(), nullptr);
  overlay->ShowRewardByID("FreeCash");  // a catalogue entry, copied: the catalogue may go
  game::RuntimeResources::Release();
  Seconds(1.4f);
  EXPECT_EQ(ActiveSlots(), 1);
  Panel()->EndPanel();
  // The closed panel has to be gone before the next one opens, or Panel() could still find the old
  // one.
  Frames(1);

  Show({});
  // With no items there is no 0.3 s to wait for, so the button is due at 1.3 + 0.5 = 1.8 s,
  // between the checks at 1.75 and 1.85 s.
  Seconds(1.75f);
  EXPECT_FALSE(Panel()->continueBtnb->ActiveSelf());
  Seconds(0.1f);
  EXPECT_TRUE(Panel()->continueBtnb->ActiveSelf());
  Panel()->EndPanel();
  Frames(1);

  // More items than the template has slots: what fits is shown, and the list still ends.
  platform::log::Capture log;
  std::vector<Item> many;
  for (int i = 0; i < 9; ++i)
    many.push_back(Cash("cash", i + 1));
  Show(many);
  const std::size_t slots = Panel()->rewards.size();
  // The test needs a template with fewer than nine slots; with more, nothing would be left over.
  ASSERT_LT(slots, many.size());
  // The start delay, 0.3 s for each filled slot and the 0.5 s pause, with 0.1 s to spare.
  Seconds(1.3f + 0.3f * static_cast<float>(slots) + 0.6f);
  EXPECT_EQ(ActiveSlots(), static_cast<int>(slots));
  EXPECT_TRUE(Panel()->continueBtnb->ActiveSelf());
  int oversized = 0;
  // Each matching line adds one, so the sum shows that the warning came once and not once per item
  // left out.
  for (const auto& line : log.Lines())
    oversized += line.text.find("has 9 items but the panel has") != std::string::npos;
  EXPECT_EQ(oversized, 1);
}

}  // namespace
