/*
 * Tests the prize wheel from spin to claim. A spin picks its segment from the script in the save
 * while that lasts, then by a random draw; it turns the wheel to that segment's angle and stacks
 * the prize. Claiming grants the whole stack, saves, and hands the items to the reward panel. A
 * paid spin takes its cost from the wallet at the start, a free one does not, and both are refused
 * while the stack is full. Tests use either a wheel put together by Build or the real panel
 * template.
 */
#include "rewards/spin_wheel.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/data/scene_loader.h"
#include "platform/ui/image_view.h"
#include "platform/ui/text.h"

#include "menu/button_extended.h"
#include "rewards_fixture.h"
#include "state/save_load_manager.h"

namespace {

using game::ButtonExtended;
using game::Item;
using game::SpinWheel;

class SpinWheelTest : public RewardsFixture {
 protected:
  SpinWheel* wheel = nullptr;
  int ticks = 0;
  int insufficient = 0;

  // A wheel of `prizes` segments (cash amounts 100, 200, ...; segment 7 is a jet), four stack slots,
  // its two controls and the pointer. The save scripts the first spins with `script`.
  void Build(int prizes, std::vector<std::int32_t> script = {}, int spins = 10) {
    // The script and its position go into the save data before the wheel exists, so its first spin
    // already follows them.
    handler->data->wheelPrizes = script;
    handler->data->currentwheelPrize = 0;
    // IncreamentData adds to the stored value, so passing the difference sets it: with 4 stored
    // and 10 wanted, it adds 6.
    handler->IncreamentData("spins", spins - handler->GetData("spins"));
    platform::SceneObject& o = scene->CreateObject("Wheel");
    wheel = o.AddComponent<SpinWheel>();
    // Segment i pays 100 x (i + 1), so the prize tells which segment won: 400 is segment 3 and 700
    // is segment 6.
    for (int i = 0; i < prizes; ++i)
      wheel->prizes.push_back(i == 7 ? Jet("Kestrel") : Cash("cash", 100 * (i + 1)));
    wheel->spinButton = o.CreateChild("Spin").AddComponent<ButtonExtended>();
    wheel->ClaimBtn = o.CreateChild("Claim").AddComponent<ButtonExtended>();
    wheel->pointer = &o.CreateChild("Pointer");
    wheel->spinCount = o.CreateChild("Count").AddComponent<platform::ui::Text>();
    for (int s = 0; s < SpinWheel::kStackLimit; ++s) {
      // The tests read a slot's children by index: 0 is the picture, 1 the name and 2 the amount.
      // The order of creation has to stay as it is.
      platform::SceneObject& slot = o.CreateChild("Slot" + std::to_string(s));
      slot.CreateChild("Picture").AddComponent<platform::ui::ImageView>();
      slot.CreateChild("Name").AddComponent<platform::ui::Text>();
      slot.CreateChild("Amount").AddComponent<platform::ui::Text>();
      wheel->collectedRewards.emplace_back(&slot);
    }
    wheel->onWheelTick.AddListener([this] { ++ticks; });
    wheel->OnInsufficentTags.AddListener([this] { ++insufficient; });
    // A frame has to pass before the tests look at the wheel, as they read its angle and spin
    // count straight after this.
    Frames(1);
  }
  void SpinToEnd() { SpinToEndOf(*wheel); }
  void SpinToEndOf(const SpinWheel& w) {
    // The limit keeps a wheel that never stops from hanging the test. Ten seconds are enough, as
    // the longest spin, five turns, takes about 8.3 s.
    for (int f = 0; f < 60 * 10 && w.spinning; ++f)
      Frames(1);
    ASSERT_FALSE(w.spinning);
  }
  int Spins() const { return handler->GetData("spins"); }
};

TEST_F(SpinWheelTest, SceneDataDescribesPrizesAndCurves) {
  // `extra` goes in behind the first prize, so the same text can describe one prize or add a
  // second one with a wrong key.
  const auto wheelJson = [](const char* extra) {
    return platform::Json::parse(std::string(R"({"name": "W", "components": [{"type": "SpinWheel",
        "prizesCurve": ["Linear", "OutCubic"],
        "prizes": [{"itemID": "cash", "cunsumable": true, "isJet": false, "rewardAmount": 250})") +
                                 extra + "]}]}");
  };
  std::string error;
  auto tree = platform::BuildObjectTree(wheelJson(""), "test", &error);
  ASSERT_TRUE(tree) << error;
  const SpinWheel* w = tree->GetComponent<SpinWheel>();
  ASSERT_EQ(w->prizes.size(), 1u);
  EXPECT_EQ(w->prizes[0].rewardAmount, 250);
  EXPECT_FALSE(w->prizes[0].isJet);
  EXPECT_EQ(w->prizesCurve[1], platform::tween::Ease::OutCubic);

  EXPECT_FALSE(platform::BuildObjectTree(wheelJson(R"(, {"itemID": "gold", "amount": 5})"), "test", &error));
  // The message has to name both the list and the unknown key inside it, so that the mistake can
  // be found in the scene data.
  EXPECT_NE(error.find("prizes"), std::string::npos) << error;
  EXPECT_NE(error.find("amount"), std::string::npos) << error;
}

TEST_F(SpinWheelTest, TheWheelTemplateIsWiredAndSpinsFromItsButton) {
  // Two spins, so that the count shown and the cost of one spin can both be told apart from zero.
  handler->IncreamentData("spins", 2 - Spins());
  platform::SceneObject* panel = platform::Instantiate("UI/SpinWheelPanel");
  ASSERT_NE(panel, nullptr);
  Frames(1);
  SpinWheel* w = SpinWheel::Instance();
  ASSERT_NE(w, nullptr);
  EXPECT_FLOAT_EQ(w->anglePerItem, 45.0f);
  ASSERT_EQ(w->collectedRewards.size(), static_cast<std::size_t>(SpinWheel::kStackLimit));
  EXPECT_EQ(w->spinCount->text, "2");
  ASSERT_TRUE(w->spinButton->Press());
  EXPECT_TRUE(w->spinning);
  EXPECT_EQ(Spins(), 1);
  SpinToEndOf(*w);
  EXPECT_EQ(w->itemNumber, 3);  // the starting save scripts the first spins
  EXPECT_TRUE(w->ClaimBtn->Owner().ActiveSelf());
  ASSERT_TRUE(w->ClaimBtn->Press());
  EXPECT_TRUE(w->prizesToClaim.empty());
  EXPECT_NE(Panel(), nullptr);
}

TEST_F(SpinWheelTest, AnglePerItemUsesWholeDegreesAndSurvivesNoPrizes) {
  const struct {
    int prizes;
    // The angle is 360 divided by the number of segments with the fraction dropped: 360 / 7 = 51.4
    // gives 51. No prizes gives 0 instead of a division by zero.
    float angle;
  } cases[] = {{8, 45.0f}, {7, 51.0f}, {0, 0.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.prizes);
    Build(c.prizes);
    EXPECT_FLOAT_EQ(wheel->anglePerItem, c.angle);
    platform::Destroy(wheel->Owner());
    // The frame lets the destroyed wheel go before the next one is built.
    Frames(1);
  }
  // No prizes: a spin wins nothing, costs nothing and does not turn.
  Build(0);
  wheel->SpinTheWheel();
  wheel->SpinTheWheelFree();
  EXPECT_FALSE(wheel->spinning);
  EXPECT_EQ(Spins(), 10);
  EXPECT_TRUE(wheel->prizesToClaim.empty());
}

TEST_F(SpinWheelTest, PaidSpinCostsOneAndLandsWhereItsAngleSays) {
  Build(8, {3});
  EXPECT_EQ(wheel->spinCount->text, "10");
  wheel->SpinTheWheel();
  EXPECT_TRUE(wheel->spinning);
  EXPECT_FALSE(wheel->spinButton->interactable);
  EXPECT_FALSE(wheel->ClaimBtn->interactable);
  EXPECT_EQ(Spins(), 9);
  // Reading the save back shows that the cost and the script position were stored at the start, so
  // quitting during the spin can't bring the spin back.
  EXPECT_EQ(game::SaveLoadManager::LoadData()->currentwheelPrize, 1);  // the paid spin saved at once

  const int turns = wheel->randomTime;
  ASSERT_GE(turns, 3);
  ASSERT_LE(turns, 5);
  // A turn takes 5/3 s, so three turns last 5 s and five about 8.3 s. The check comes 0.1 s before
  // the end.
  Seconds(static_cast<float>(turns) * 5.0f / 3.0f - 0.1f);
  EXPECT_TRUE(wheel->spinning);
  SpinToEnd();
  EXPECT_EQ(wheel->itemNumber, 3);
  // Segment 3 at 45 degrees each is 135; the whole turns drop out of the angle.
  EXPECT_NEAR(wheel->GetTransform().LocalEulerAngles().z, 135.0f, 0.01f);
  EXPECT_NEAR(wheel->lastAngle, 135.0f, 0.01f);
  // One click for every segment boundary the pointer passed: 3 segments plus 8 per turn.
  EXPECT_EQ(ticks, 3 + 8 * turns);
  ASSERT_EQ(wheel->prizesToClaim.size(), 1u);
  EXPECT_EQ(wheel->prizesToClaim[0].rewardAmount, 400);
  EXPECT_TRUE(wheel->ClaimBtn->Owner().ActiveSelf());
  EXPECT_TRUE(wheel->spinButton->interactable);
  auto& slot = *wheel->collectedRewards[0];
  EXPECT_EQ(slot.Child(2)->GetComponent<platform::ui::Text>()->text, "+400");
  EXPECT_EQ(slot.Child(1)->GetComponent<platform::ui::Text>()->text, "cash");
}

TEST_F(SpinWheelTest, HidingTheWheelMidSpinLandsThePaidSpin) {
  Build(8, {6});
  wheel->SpinTheWheel();
  // The shortest spin lasts 5 s, so after one second the wheel is still turning.
  Seconds(1.0f);
  wheel->Owner().SetActive(false);
  // Hiding ends the spin at once on the segment it had picked, 6 x 45 = 270 degrees, and stacks
  // the prize, so the spin paid for is not lost.
  EXPECT_FALSE(wheel->spinning);
  ASSERT_EQ(wheel->prizesToClaim.size(), 1u);
  EXPECT_EQ(wheel->prizesToClaim[0].rewardAmount, 700);
  EXPECT_NEAR(wheel->GetTransform().LocalEulerAngles().z, 270.0f, 0.01f);
  wheel->Owner().SetActive(true);
  EXPECT_TRUE(wheel->spinButton->interactable);
}

TEST_F(SpinWheelTest, WithoutSpinsTheControlIsOffAndASpinReportsIt) {
  Build(8, {}, 0);
  EXPECT_FALSE(wheel->spinButton->interactable);
  wheel->SpinTheWheel();
  EXPECT_EQ(insufficient, 1);
  EXPECT_FALSE(wheel->spinning);
  EXPECT_EQ(Spins(), 0);
  // A refused spin leaves the script where it was, so the scripted prize is still there for the
  // next one.
  EXPECT_EQ(handler->data->currentwheelPrize, 0);

  wheel->SpinTheWheelFree();  // free spins need no wallet
  EXPECT_TRUE(wheel->spinning);
  EXPECT_EQ(Spins(), 0);
}

TEST_F(SpinWheelTest, ScriptedSpinsComeFirstThenFairDraws) {
  Build(8, {2, 5});
  std::vector<int> landed;
  wheel->onWheelEnd.AddListener([&] { landed.push_back(wheel->itemNumber); });
  wheel->SpinTheWheel();
  SpinToEnd();
  wheel->SpinTheWheelFree();
  // A free spin asked for while the wheel turns waits for it to stop, and is not lost.
  wheel->SpinTheWheelFree();
  // Two spins of at most 8.3 s each fit into this wait.
  Seconds(20.0f);
  ASSERT_EQ(landed.size(), 3u);
  EXPECT_EQ(landed[0], 2);
  EXPECT_EQ(landed[1], 5);
  // The script has two entries, so the third spin is a draw, and the test can check no more than
  // its range.
  EXPECT_GE(landed[2], 0);
  EXPECT_LT(landed[2], 8);
  EXPECT_EQ(wheel->prizesToClaim.size(), 3u);
  // The position stops at the script's length; drawn spins don't move it on.
  EXPECT_EQ(handler->data->currentwheelPrize, 2);
}

TEST_F(SpinWheelTest, ABadScriptedSegmentFromTheSaveFallsBackToADraw) {
  Build(8, {42});
  wheel->SpinTheWheel();
  SpinToEnd();
  EXPECT_GE(wheel->itemNumber, 0);
  EXPECT_LT(wheel->itemNumber, 8);
  // The bad entry is used up all the same, so the next spin goes on to the entry after it.
  EXPECT_EQ(handler->data->currentwheelPrize, 1);
}

TEST_F(SpinWheelTest, AFullStackTakesNoMoreSpinsUntilClaimed) {
  Build(8, {0, 1, 2, 3, 4});
  for (int i = 0; i < SpinWheel::kStackLimit; ++i) {
    wheel->SpinTheWheel();
    SpinToEnd();
  }
  Seconds(1.1f);  // the once-a-second refresh
  EXPECT_FALSE(wheel->spinButton->interactable);
  const int spins = Spins();
  wheel->SpinTheWheel();
  wheel->SpinTheWheelFree();
  EXPECT_FALSE(wheel->spinning);
  // The refusal comes before the cost is taken.
  EXPECT_EQ(Spins(), spins);
  EXPECT_EQ(wheel->prizesToClaim.size(), 4u);

  wheel->ClaimRewards();
  EXPECT_TRUE(wheel->prizesToClaim.empty());
  // Claiming turns the button back on directly, without waiting for the refresh.
  EXPECT_TRUE(wheel->spinButton->interactable);
  for (const auto& slot : wheel->collectedRewards)
    EXPECT_FALSE(slot->Child(0)->ActiveSelf());
}

TEST_F(SpinWheelTest, TheStackNeverWritesPastItsLastSlot) {
  Build(8);
  // Adding directly goes round the check that stops spins on a full stack, so the fifth and sixth
  // prizes have no slot to be drawn in.
  for (int i = 0; i < 6; ++i)
    wheel->AddRewardToStack(Cash("gold", i + 1));
  EXPECT_EQ(wheel->prizesToClaim.size(), 6u);  // kept for the claim, drawn where a slot exists
  EXPECT_EQ(wheel->collectedRewards[3]->Child(2)->GetComponent<platform::ui::Text>()->text, "+4");
  const int gold = handler->GetData("gold");
  wheel->ClaimRewards();
  // All six are granted, also those without a slot: 1 + 2 + 3 + 4 + 5 + 6 = 21.
  EXPECT_EQ(handler->GetData("gold"), gold + 21);
}

TEST_F(SpinWheelTest, ClaimGrantsEverythingOnceAndShowsIt) {
  Build(8);
  const int cash = handler->GetData("cash");
  wheel->AddRewardToStack(wheel->prizes[1]);
  wheel->AddRewardToStack(wheel->prizes[7]);
  wheel->AddRewardToStack(Cash("stardust", 9));  // no such wallet key: shown, grants nothing
  EXPECT_EQ(wheel->collectedRewards[1]->Child(2)->GetComponent<platform::ui::Text>()->text, "Unlocked");
  // No spin has run to show the button, so it is shown by hand; otherwise the check that claiming
  // hides it would prove nothing.
  wheel->ClaimBtn->Owner().SetActive(true);

  wheel->ClaimRewards();
  EXPECT_EQ(handler->GetData("cash"), cash + 200);
  // The save is read back to show that the claim stored the jet, and that the unknown key was not
  // added to the wallet.
  auto saved = game::SaveLoadManager::LoadData();
  ASSERT_TRUE(saved);
  ASSERT_TRUE(saved->GetJetByID("Kestrel"));
  EXPECT_TRUE(saved->GetJetByID("Kestrel")->unlocked);
  EXPECT_TRUE(saved->GetJetByID("Kestrel")->bought);
  EXPECT_EQ(saved->player->playerData->Find("stardust"), nullptr);
  EXPECT_FALSE(wheel->ClaimBtn->Owner().ActiveSelf());
  EXPECT_TRUE(wheel->prizesToClaim.empty());
  EXPECT_EQ(wheel->currentStack, 0);

  game::RewardPanel* panel = Panel();
  ASSERT_NE(panel, nullptr);
  // The panel lists the unknown item as well, so it has three entries although two were granted.
  ASSERT_EQ(panel->Shown().rewardItems.size(), 3u);
  EXPECT_EQ(panel->Shown().rewardItems[1].itemID, "Kestrel");
  Seconds(1.4f);
  ASSERT_NE(Popup(), nullptr);  // the jet is announced before the list
  EXPECT_EQ(Popup()->rewardName->text, "Kestrel");

  wheel->ClaimRewards();  // nothing left: grants nothing, only hides, clears and saves
  EXPECT_EQ(handler->GetData("cash"), cash + 200);
}

}  // namespace
